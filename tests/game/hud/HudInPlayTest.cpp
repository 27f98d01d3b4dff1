// The display inside the real play scene, driven by throws as a player makes them.
#include "game/play/PlayFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/MoveToPos.h"

namespace hudtest {
namespace {

using playtest::PlayScene;

// Returns a marker for a null object or one without a text, so a failed comparison prints
// something readable instead of crashing.
std::string textOf(const pw::GameObject* object) {
    const auto* text = object ? object->getComponent<pw::ui::Text>() : nullptr;
    return text ? text->text : "<no text>";
}

std::string numberOn(const pw::Handle<pw::GameObject>& indicator) {
    return indicator ? textOf(&indicator->transform().child(0)->gameObject()) : "<none>";
}

// A real throw has to reach score, popup and indicator column together. The level has two wheels
// and is played as level 3, hence markers 3 and 4.
TEST(HudInPlay, ALandingScoresAndSendsThePinIndicatorAway) {
    PlayScene play;
    play.world.addSystem(std::make_unique<pw::ui::UiSystem>(play.world));
    play.start(playtest::levelOf({playtest::ordinaryWheel(), playtest::ordinaryWheel()}), 3);
    ASSERT_TRUE(play.ready());
    GamePlayHandler& hud = play.hud();

    EXPECT_EQ(numberOn(hud.LeftlevelIndicator), "3");
    EXPECT_EQ(numberOn(hud.RightlevelIndicator), "4");
    EXPECT_EQ(hud._StageIndicators.size(), 1u);  // two wheels: one stage between the level markers
    EXPECT_EQ(int(hud._pinIndiactors.size()), play.parts());
    EXPECT_TRUE(hud.TotalPinsHolder->activeSelf());
    EXPECT_FALSE(hud.TotalHitsHolder->activeSelf());

    // Held by a handle because the pin is destroyed after its flight, and an empty handle is how
    // the test sees that.
    pw::Handle<pw::GameObject> firstPin(&hud._pinIndiactors[0]->transform().child(1)->gameObject());
    play.hit(play.freePart());
    EXPECT_EQ(hud.TotalScore, 1);
    EXPECT_EQ(hud.ScoreText->text, "1");
    EXPECT_EQ(textOf(&hud.ScoreText->transform().parent()->child(1)->gameObject()), "+1");
    // The indicator leaves the list on landing, while its pin is still there and only starting to
    // fly.
    EXPECT_EQ(int(hud._pinIndiactors.size()), play.parts() - 1);
    ASSERT_TRUE(firstPin);
    EXPECT_TRUE(firstPin->getComponent<MoveToPos>()->enabled());
    play.seconds(0.3f);
    EXPECT_FALSE(firstPin);  // flown away and gone

    // The second landing in a row scores 2, so 1 + 2 = 3. The 0.3 s in between do not break the
    // run.
    play.hit(play.freePart());
    EXPECT_EQ(hud.ScoreText->text, "3");
}

TEST(HudInPlay, AHitCountWheelCountsItsHits) {
    PlayScene play;
    WheelProprties wheel = playtest::ordinaryWheel();
    wheel.PinHitCount = 5;
    play.start(playtest::levelOf({wheel}));
    ASSERT_TRUE(play.ready());
    GamePlayHandler& hud = play.hud();
    EXPECT_TRUE(hud.TotalHitsHolder->activeSelf());
    EXPECT_FALSE(hud.TotalPinsHolder->activeSelf());
    EXPECT_EQ(textOf(hud.TotalHitsText.get()), "0/5");
    // With 9 parts, for example, the hits go to parts 0, 3 and 6. Three clean landings count 3 of
    // 5 and score 1 + 2 + 3 = 6.
    for (int i = 0; i < 3; ++i) play.hit(i * play.parts() / 3);  // spread out: a pin never meets a stuck pin
    EXPECT_EQ(textOf(hud.TotalHitsText.get()), "3/5");
    EXPECT_EQ(hud.ScoreText->text, "6");
}

}  // namespace
}  // namespace hudtest
