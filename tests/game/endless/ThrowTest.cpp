// The tap that throws an endless pin, and the wheel's turning by its stage.
#include "EndlessFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace endlesstest;

TEST(EndlessThrow, OnlyATapBelowTheLineAndOffTheControlsThrows) {
    EndlessScene play;
    // The shared fixture adds no UiSystem; this test needs one for a control to be able to claim a
    // tap.
    play.world.addSystem(std::make_unique<pw::ui::UiSystem>(play.world));
    play.start();
    ASSERT_TRUE(play.ready());
    // A control low on the screen, where taps would otherwise throw.
    pw::GameObject& button =
        pw::ui::createElement(play.world, "Probe", play.named("InfiniteModeHud"), {0.5f, 0}, {0, 500}, {200, 120});
    button.addComponent<pw::ui::Image>();
    button.addComponent<pw::ui::Button>();
    play.frame();

    // With a height of 1280 the line lies at about 1066.7, and a tap exactly on it does not throw.
    // The one row that throws comes last, so the refused taps before it all meet a pin that is
    // still waiting.
    const struct {
        const char* name;
        glm::vec2 at;
        bool throws;
    } taps[] = {
        {"at the line (height / 1.2)", {360, 1280 / 1.2f}, false},
        {"in the top sixth", {360, 1250}, false},
        {"on a control", {360, 500}, false},
        {"just below the line", {360, 1280 / 1.2f - 1}, true},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(play.runUntil([&] { return play.waitingPin() != nullptr; }, 2));
        pw::GameObject* pin = play.waitingPin();
        // The pointer moves and a frame runs before the tap, so the UI has seen the new position
        // when the press arrives.
        play.world.input().move(t.at);
        play.frame();
        play.tapAt(t.at);
        // A waiting pin has its PinHandler disabled and a throw enables it, so this flag tells
        // whether the tap counted.
        EXPECT_EQ(pin->getComponent<PinHandler>()->enabled(), t.throws);
    }
}

TEST(EndlessThrow, ATapWhileAPinFliesLaunchesNoOther) {
    EndlessScene play;
    play.start();
    ASSERT_TRUE(play.ready());
    pw::Handle<pw::GameObject> first(play.waitingPin());
    play.tapAt({360, 300});
    play.frames(3);
    ASSERT_EQ(play.waitingPin(), first.get()) << "in flight, still under the launch point";
    play.tapAt({360, 300});
    // Once the first pin has landed a new one waits; had the second tap been kept for later, that
    // pin would already be enabled.
    ASSERT_TRUE(play.runUntil([&] { return play.wheel().CurrentPins.size() == 1; }, 1));
    pw::GameObject* next = play.waitingPin();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->getComponent<PinHandler>()->enabled()) << "the second tap threw nothing";
}

TEST(EndlessThrow, AStageWithoutDirectionChangesKeepsItsDirection) {
    EndlessScene play(7);
    play.start();
    // ready() is avoided here because it sets Direction to 0, which would hide both the turning
    // and the changes under test.
    ASSERT_TRUE(play.runUntil([&] { return play.waitingPin() != nullptr; }));
    const float startDirection = play.wheel().Direction;
    play.seconds(10);
    EXPECT_EQ(play.wheel().Direction, startDirection);
    // The staged definition gives stage 0 a WheelSpeed of 0, yet the wheel turns at 25 there, so
    // this rate does not come from the definition.
    EXPECT_FLOAT_EQ(play.wheel().angularSpeed(), 25.f * startDirection) << "stage 0 turns at the constant 25";

    // Stage 3 draws a direction a second after it begins and every 2 s after.
    int flips = 0;
    // Stages begin at 5, 15 and 25 points, so 25 points reach stage 3, the only one in the
    // definition with a repeat time.
    for (int k = 0; k < 25; ++k) play.score().Addscore(1);
    ASSERT_EQ(play.wheel().CurrentLevel, 3);
    float last = play.wheel().Direction;
    // Looking once a second is finer than the 2 s between draws, so no change is missed. A draw
    // may give the same direction again, so only some change in 40 s is required, not a count.
    for (int s = 0; s < 40; ++s) {
        play.seconds(1);
        flips += play.wheel().Direction != last ? 1 : 0;
        last = play.wheel().Direction;
    }
    EXPECT_GT(flips, 0);
}

TEST(EndlessThrow, TheUsedIndicatorFliesOffFromItsPlaceInTheRow) {
    EndlessScene play;
    play.start();
    ASSERT_TRUE(play.ready());
    ASSERT_EQ(play.wheel().CurrentPinIndicators.size(), 6u);
    pw::Handle<pw::GameObject> used(play.wheel().CurrentPinIndicators.front().get());
    // This raw pointer dies with the indicator, so it may be read only while the used handle still
    // holds; the assertion after the throw guards that.
    auto* rect = used->getComponent<pw::ui::RectTransform>();
    const glm::vec2 before = rect->screenRect().center();

    play.throwAt(90, kRed);
    ASSERT_TRUE(used) << "still on its way";
    const glm::vec2 after = rect->screenRect().center();
    EXPECT_LT(after.x, before.x) << "it leaves to the left";
    EXPECT_LT(glm::distance(after, before), 120.f) << "from where it stood, not from elsewhere on the screen";
    EXPECT_NEAR(after.y, before.y, 1);

    // The row keeps its length: the front indicator leaves and a new one joins at the back.
    ASSERT_EQ(play.wheel().CurrentPinIndicators.size(), 6u);
    pw::GameObject& newest = *play.wheel().CurrentPinIndicators.back();
    // The head is found by position in the hierarchy, the second child of the indicator's first
    // child, so reordering those children breaks this lookup.
    const auto* head = newest.transform().child(0)->child(1)->gameObject().getComponent<pw::ui::Image>();
    EXPECT_TRUE(PartLooks::sameColour(head->color(), play.wheel().CurrentColors.back())) << "the newest shows the queue's last";
    play.seconds(0.2f);
    EXPECT_FALSE(used) << "gone 0.15 s after it set off";
}
