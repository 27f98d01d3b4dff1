// The wheel's turning: speed plus 25, reversals, slow-downs and the
// power-up's fixed spin.
#include "PlayFixture.h"

using namespace playtest;

namespace {

// The angle wraps at a full turn, so two readings can't simply be subtracted; turned() undoes the
// wrap.
float yaw(PlayScene& play) {
    return play.wheel()->transform().localEulerAngles().y;
}

/// Degrees turned over `seconds`, unwrapped frame by frame.
float turned(PlayScene& play, float seconds) {
    float total = 0;
    float last = yaw(play);
    // Counts 60 frames to the second, so 4 seconds is 240 frames.
    for (int i = 0; i < int(seconds * 60); ++i) {
        play.frame();
        float d = yaw(play) - last;
        // Crossing the wrap looks like a jump of nearly a full turn: from 359 to 1 gives -358,
        // which becomes 2. This holds only while the wheel turns less than 180 degrees in a frame.
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        total += d;
        last = yaw(play);
    }
    return total;
}

}  // namespace

TEST(WheelMotion, TurnsAtItsSpeedPlusTwentyFiveWithoutReversalsOrSlowDowns) {
    PlayScene play;
    play.start(levelOf({ordinaryWheel(2, 35)}));
    ASSERT_TRUE(play.ready());
    // 35 + 25 is 60 degrees a second, or one degree a frame, so the tolerance allows about three
    // frames. The sum is signed: turning backwards would fail too.
    EXPECT_NEAR(turned(play, 4), 4 * 60.f, 3.f);
    EXPECT_EQ(play.wheel()->direction(), 1.f);
}

TEST(WheelMotion, ReversesAtRandomAtItsPeriod) {
    PlayScene play;
    WheelProprties w = ordinaryWheel(2, 35);
    w.RepeatingtimeToChangeDirection = 0.5f;
    play.start(levelOf({w}));
    ASSERT_TRUE(play.ready());
    int reversals = 0;
    float last = play.wheel()->direction();
    // 20 seconds at one draw per 0.5 seconds gives the 40 draws. A reversal shows as a direction
    // that differs from the frame before.
    for (int i = 0; i < 20 * 60; ++i) {
        play.frame();
        const float d = play.wheel()->direction();
        EXPECT_TRUE(d == 1.f || d == -1.f);
        reversals += d != last;
        last = d;
    }
    // About one draw in two reverses: some 20 of 40 draws.
    EXPECT_GT(reversals, 8);
    EXPECT_LT(reversals, 32);
}

TEST(WheelMotion, SlowsDownWithoutStoppingAndThenSnapsBackToFullSpeed) {
    PlayScene play;
    WheelProprties w = ordinaryWheel(2, 100);
    w.StayIdleRangeTime = "4-4";
    play.start(levelOf({w}));
    ASSERT_TRUE(play.runUntil([&] { return play.wheel() && play.wheel()->slowDownLeft() > 0; }, 1))
        << "a wheel with slow-downs starts with one";
    // Starts above any expected speed, so the upper bound below also fails if the loop never ran.
    float slowest = 1000;
    while (play.wheel()->slowDownLeft() > 0) {
        slowest = std::min(slowest, play.wheel()->angularSpeed());
        play.frame();
    }
    EXPECT_GE(slowest, 25.f) << "never slower than 25 degrees a second";
    EXPECT_LT(slowest, 100.f);
    // The full speed, 100 + 25, is read one frame after the slow-down has run out.
    play.frame();
    EXPECT_FLOAT_EQ(play.wheel()->angularSpeed(), 125.f);
}

TEST(WheelMotion, ThePowerUpSpinsTheWheelAtTwoHundredWhateverItsDirection) {
    PlayScene play;
    WheelProprties w = ordinaryWheel(2, 35);
    play.start(levelOf({w}));
    ASSERT_TRUE(play.ready());
    play.flow()._hasPowerupEnabled = true;
    // Without the power-up this wheel would turn only 60 degrees in the second.
    EXPECT_NEAR(turned(play, 1), 200.f, 4.f);
}
