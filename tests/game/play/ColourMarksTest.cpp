// "Colour shapes" in level play: with the setting on, every coloured part,
// the waiting pin and each pin indicator show the shape of their colour;
// a part that takes a pin drops its shape with its colour, a landed pin
// keeps its own; the setting switched in the middle of play shows or hides
// them all in the next frame; an uncoloured wheel shows none, even on a pin
// look that happens to wear a palette colour.
#include "PlayFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/Keys.h"
#include "game/core/Palette.h"
#include "game/core/SavedState.h"
#include "game/play/ColourMarks.h"
#include "game/play/PartLooks.h"

#include <set>

using namespace playtest;

namespace {

WheelProprties paletteWheel() {
    WheelProprties w = ordinaryWheel(2, 15);
    for (int i : {0, 1, 3}) w.Colours.push_back(Palette::kLevel[size_t(i)].colour);
    return w;
}

/// The mark under `owner` (a part, a pin's head, an indicator's head image).
ColourMark& markOf(pw::GameObject& owner) {
    pw::Transform* mark = owner.transform().find("ColourMark");
    EXPECT_NE(mark, nullptr) << owner.name() << " has no mark";
    return *mark->gameObject().getComponent<ColourMark>();
}

/// Whether the mark draws: its renderer or image enabled, with its shape's texture.
bool drawn(ColourMark& mark) {
    if (auto* r = mark.getComponent<pw::MeshRenderer>())
        return r->enabled() && r->material() && r->material()->texture();
    auto* image = mark.getComponent<pw::ui::Image>();
    return image && image->enabled() && image->texture;
}

std::optional<MarkShape> shapeOf(glm::vec4 colour) {
    auto entry = Palette::find(colour);
    return entry ? std::optional(entry->shape) : std::nullopt;
}

pw::GameObject& headOf(pw::GameObject& pin) {
    return pin.transform().child(1)->gameObject();
}

/// The head image of pin indicator `i` (child 1, the pin, holds tail and head).
pw::GameObject& indicatorHead(PlayScene& play, size_t i) {
    return play.hud()._pinIndiactors[i]->transform().child(1)->child(1)->gameObject();
}

/// Every mark of the play agrees with its owner's colour; `on` tells whether shapes show.
void expectMarks(PlayScene& play, bool on) {
    for (int i = 0; i < play.parts(); ++i) {
        ColourMark& mark = markOf(play.part(i));
        const auto expected = on ? shapeOf(PartLooks::colourOf(play.part(i))) : std::nullopt;
        EXPECT_EQ(mark.shown(), expected) << "part " << i;
        EXPECT_EQ(drawn(mark), expected.has_value()) << "part " << i;
    }
    pw::GameObject* pin = play.flow().waitingPin();
    ASSERT_NE(pin, nullptr);
    const glm::vec4 pinColour = PartLooks::colourOf(pin->transform().child(0)->gameObject());
    EXPECT_EQ(markOf(headOf(*pin)).shown(), on ? shapeOf(pinColour) : std::nullopt);
}

}  // namespace

TEST(ColourMarks, PartsPinsAndIndicatorsShowTheirShapesWhileTheSettingIsOn) {
    PlayScene play;
    play.withArt();
    play.start(levelOf({paletteWheel(), paletteWheel()}));
    ASSERT_TRUE(play.ready());
    EXPECT_EQ(SavedState::get(Keys::ColourShapes), 0) << "off on a fresh install";
    play.frame();
    expectMarks(play, false);
    for (size_t i = 0; i < play.hud()._pinIndiactors.size(); ++i)
        EXPECT_FALSE(markOf(indicatorHead(play, i)).shown());

    // Switched on in the middle of play: every shape shows in the next frame.
    ColourMarks::setEnabled(true);
    play.frame();
    expectMarks(play, true);
    for (size_t i = 0; i < play.hud()._pinIndiactors.size(); ++i) {
        EXPECT_EQ(markOf(indicatorHead(play, i)).shown(), shapeOf(play.wheel()->_EXistingColors[i])) << i;
        EXPECT_TRUE(drawn(markOf(indicatorHead(play, i))));
    }
    // Three colours, three different shapes on the wheel.
    std::set<MarkShape> shapes;
    for (int i = 0; i < play.parts(); ++i)
        if (auto s = markOf(play.part(i)).shown()) shapes.insert(*s);
    EXPECT_EQ(shapes.size(), 3u);

    // A pin lands in a part of its colour: the part loses colour and shape,
    // the landed pin keeps the shape of its colour.
    pw::GameObject& pin = *play.flow().waitingPin();
    const glm::vec4 colour = PartLooks::colourOf(pin.transform().child(0)->gameObject());
    int target = -1;
    for (int i = 0; i < play.parts() && target < 0; ++i)
        if (PartLooks::sameColour(PartLooks::colourOf(play.part(i)), colour) &&
            play.part(i).transform().find("CoinHolder")->childCount() == 0)
            target = i;
    ASSERT_GE(target, 0);
    pw::Handle<pw::GameObject> landed = play.hit(target);
    ASSERT_TRUE(landed);
    ASSERT_TRUE(play.ring(target)._HasCollided);
    play.seconds(0.3f);
    EXPECT_FALSE(markOf(play.part(target)).shown()) << "a part holding a pin has no colour to tell";
    EXPECT_EQ(markOf(headOf(*landed)).shown(), shapeOf(colour));
    EXPECT_TRUE(drawn(markOf(headOf(*landed))));
    expectMarks(play, true);

    // Switched off: gone in the next frame.
    SavedState::set(Keys::ColourShapes, 0);
    play.frame();
    expectMarks(play, false);
    EXPECT_FALSE(markOf(headOf(*landed)).shown());
    EXPECT_FALSE(drawn(markOf(headOf(*landed))));
}

TEST(ColourMarks, AnUncolouredWheelShowsNoShapes) {
    PlayScene play;
    play.withArt();
    ColourMarks::setEnabled(true);
    play.start(levelOf({ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    play.frame();
    expectMarks(play, true);
    for (int i = 0; i < play.parts(); ++i) EXPECT_FALSE(markOf(play.part(i)).shown());
    // A pin look whose own head colour happens to be a palette colour tells nothing.
    pw::GameObject& head = headOf(*play.flow().waitingPin());
    head.getComponent<pw::MeshRenderer>()->setColor(Palette::kLevel[3].colour);
    play.frame();
    EXPECT_FALSE(markOf(head).shown());
    EXPECT_FALSE(drawn(markOf(head)));
}

TEST(ColourMarks, APartWithACoinHasItsShapeBesideIt) {
    PlayScene play;
    ColourMarks::setEnabled(true);
    play.start(levelOf({paletteWheel()}));
    ASSERT_TRUE(play.ready());
    play.frame();
    const std::vector<int> coins = play.partsHolding("CoinObj(Clone)");
    ASSERT_FALSE(coins.empty());
    const glm::vec3 withCoin = markOf(play.part(coins[0])).transform().localPosition();
    const int free = play.freePart();
    ASSERT_GE(free, 0);
    const glm::vec3 without = markOf(play.part(free)).transform().localPosition();
    EXPECT_FLOAT_EQ(without.x, 0);
    EXPECT_GT(std::abs(withCoin.x), 0.05f) << "the shape moves off the coin";
}
