// What the play shows: the selected pin look on the thrown pin, the part
// textures of coloured wheels, the textures under a coloured pin's tint.
#include "PlayFixture.h"

#include "engine/render/MeshRenderer.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/Catalogue.h"
#include "game/meta/PinLooks.h"
#include "game/meta/assetgen/PinDesign.h"

using namespace playtest;

namespace {

const pw::MeshRenderer& renderer(pw::GameObject& object) {
    return *object.getComponent<pw::MeshRenderer>();
}

std::string texturePath(pw::GameObject& object) {
    const auto& material = renderer(object).material();
    return material && material->texture() ? material->texture()->sourcePath() : std::string();
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

WheelProprties colouredWheel() {
    WheelProprties w = ordinaryWheel(2);
    w.Colours = {{0.94f, 0.3f, 0.3f, 1}, {0.24f, 0.52f, 0.96f, 1}};
    return w;
}

}  // namespace

TEST(PlayLooks, TheWaitingPinWearsTheSelectedLook) {
    // Look 7 is the pin a first launch selects.
    constexpr int kLook = 7;
    PlayScene play;
    play.withArt();
    SavedState::set(Keys::CurrentSelectedPinNumber, kLook);
    play.start(levelOf({ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    pw::GameObject& pin = *play.flow().waitingPin();
    pw::GameObject& tail = pin.transform().child(0)->gameObject();
    pw::GameObject& head = pin.transform().child(1)->gameObject();
    const auto ids = Catalogue::LookUpMeshIds(defaultPinHeadTailCombinations(), kLook - 1);
    ASSERT_TRUE(ids);
    EXPECT_EQ(renderer(tail).mesh()->name(), Catalogue::PinTailMeshPath((*ids)[0]));
    EXPECT_EQ(renderer(head).mesh()->name(), Catalogue::PinHeadMeshPath((*ids)[1]));
    EXPECT_TRUE(endsWith(texturePath(tail), Catalogue::PinTailTexturePath(0) + ".png")) << texturePath(tail);
    const glm::vec4 headColour = art::headColour(int((*ids)[1]));
    EXPECT_EQ(renderer(head).color(), headColour) << "the head in its look's colour";
}

TEST(PlayLooks, ColouredPartsAndPinsTintTheirLooksTextures) {
    const struct {
        int look;
        std::string partTexture;
    } cases[] = {{5, Catalogue::kGreyPartTexture}, {18, Catalogue::WheelPartTintTexturePath(18)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        PlayScene play;
        play.withArt();
        SavedState::set(Keys::CurrentSelectedPinNumber, 7);
        SavedState::set(Keys::CurrentSelectedWheelNumber, c.look);
        play.start(levelOf({colouredWheel()}));
        ASSERT_TRUE(play.ready());
        for (int i = 0; i < play.parts(); ++i)
            EXPECT_TRUE(endsWith(texturePath(play.part(i)), c.partTexture + ".png")) << texturePath(play.part(i));
        pw::GameObject& pin = *play.flow().waitingPin();
        EXPECT_TRUE(endsWith(texturePath(pin.transform().child(0)->gameObject()),
                             std::string(Catalogue::kPinTailDisabledTexture) + ".png"));
        EXPECT_TRUE(endsWith(texturePath(pin.transform().child(1)->gameObject()),
                             std::string(Catalogue::kPinHeadDisabledTexture) + ".png"));
    }
}
