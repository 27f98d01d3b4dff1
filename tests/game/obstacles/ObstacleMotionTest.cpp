// How a ring turns: base speed + 20, speed and direction draws, pauses, the
// periods of 0, and the prediction the bot relies on.
#include "ObstacleFixture.h"

#include <algorithm>
#include <set>

using namespace obstacletest;

// Steps controllers at 60 frames per second and judges them by the change of angle in each frame
// and by their own read-out. Some tests use a lone controller, others spawn whole rings through
// the creator. The setting strings decide whether speed, direction and pauses are drawn again; a
// waiting time of 0 means a check starts no pause. The first frame turns at 20 before anything is
// drawn, so tests that need a drawn speed run at least one frame first. Rates are compared by
// size, since the direction may go either way.
TEST(ObstacleMotion, SpeedZeroTurnsAtTwentyAndNeverPauses) {
    ObstacleWorld w;
    ObstacleController& c = w.lone("0", "0.5", "0", "0.25");
    for (int i = 0; i < 5 * 60; ++i) {
        EXPECT_NEAR(std::abs(w.turnRate(c)), 20.f, 0.01f) << "frame " << i;
        EXPECT_FALSE(c.ringState().paused);
    }
}

TEST(ObstacleMotion, SpeedRangeFortyToEightyTurnsBetweenSixtyAndHundred) {
    ObstacleWorld w;
    ObstacleController& c = w.lone("40-80", "0.5", "0", "0");
    w.frame();  // the first frame turns before the first draw
    std::set<int> speeds, directions;
    for (int i = 0; i < 20 * 60; ++i) {
        const float rate = w.turnRate(c);
        EXPECT_GE(std::abs(rate), 60.f - 0.01f);
        EXPECT_LE(std::abs(rate), 100.f + 0.01f);
        // Cutting to whole degrees groups nearly equal rates. 1200 frames with a draw every 30
        // give about 40 draws between 60 and 100, so asking for more than ten values leaves wide
        // room for chance repeats.
        speeds.insert(int(std::abs(rate)));
        directions.insert(rate > 0 ? 1 : -1);
    }
    EXPECT_GT(speeds.size(), 10u) << "the speed is drawn again every half second";
    EXPECT_EQ(directions.size(), 2u) << "and so is the direction";
}

TEST(ObstacleMotion, PauseFromThirtySlowsToFiveThenJumpsToFifty) {
    ObstacleWorld w;
    // Speed 30 for good, one pause of 2 s from the first check on.
    ObstacleController& c = w.lone("30", "0", "2", "100");
    EXPECT_NEAR(std::abs(w.turnRate(c)), 20, 0.01f);  // before the first draw
    std::vector<float> rates;
    for (int i = 0; i < 3 * 60; ++i) rates.push_back(std::abs(w.turnRate(c)));
    // The pause starts from the base speed, 30, not 50.
    EXPECT_NEAR(rates[0], 30, 50.f / 60 + 0.01f);
    // Slowing by 50 per second: about 17.5 after a quarter of a second.
    EXPECT_NEAR(rates[15], 30 - 50 * 16 / 60.f, 0.5f);
    // Going from 30 to 5 at 50 per second takes 0.5 s, which is 30 frames; over that stretch the
    // rate may not rise.
    for (int i = 0; i + 1 < 30; ++i) EXPECT_LE(rates[size_t(i + 1)], rates[size_t(i)]);
    // Then it holds at about 5 until the pause ends.
    for (int i = 36; i < 118; ++i) {
        // The lower bound allows the last slowing step, 50/60 or about 0.83, to overshoot 5.
        EXPECT_GT(rates[size_t(i)], 5 - 50.f / 60);
        EXPECT_LE(rates[size_t(i)], 5.01f);
    }
    // After 2 s it turns at 30 + 20 again.
    for (int i = 122; i < 180; ++i) EXPECT_NEAR(rates[size_t(i)], 50, 0.01f) << "frame " << i;
}

TEST(ObstacleMotion, APeriodOfZeroOrLessDrawsOnceAndNeverRepeats) {
    struct Case {
        const char* period;
        bool repeats;
    };
    const Case cases[] = {{"0", false}, {"0-0", false}, {"", false}, {"0.5", true}, {"0.5-1", true}};
    for (const Case& k : cases) {
        ObstacleWorld w;
        LogLines log;
        // The same period drives both the redraws and the pause checks. A pause of 0.2 s is
        // shorter than the shortest repeating period, 0.5 s, so it ends before the next check and
        // each new pause shows as a separate start.
        ObstacleController& c = w.lone("10-90", k.period, "0.2", k.period);
        w.frames(2);
        const float firstSpeed = c.baseSpeed();
        EXPECT_EQ(c.isInvoking(&ObstacleController::SpeedChanger), k.repeats) << k.period;
        EXPECT_EQ(c.isInvoking(&ObstacleController::StayTimer), k.repeats) << k.period;
        std::set<float> drawn;
        int pausesStarted = 0;
        bool wasPaused = c.ringState().paused;
        for (int i = 0; i < 4 * 60; ++i) {
            w.frame();
            drawn.insert(c.baseSpeed());
            const bool paused = c.ringState().paused;
            // Only the change from turning to paused counts, so a pause lasting many frames is
            // counted once.
            if (paused && !wasPaused) ++pausesStarted;
            wasPaused = paused;
        }
        if (k.repeats) {
            EXPECT_GT(drawn.size(), 2u) << k.period;
            EXPECT_GT(pausesStarted, 1) << k.period;
        } else {
            EXPECT_EQ(drawn, std::set<float>{firstSpeed}) << "period \"" << k.period << "\"";
            EXPECT_EQ(pausesStarted, 0) << "the one pause was already under way";
            EXPECT_FALSE(log.contains("period")) << "a period of 0 is an ordinary setting, not a fault";
        }
    }
}

TEST(ObstacleMotion, PredictionMatchesTheTurnWhenNothingIsRedrawn) {
    // No redraws: speed and direction are drawn once; a pause of 1.5 s starts at once.
    ObstacleWorld w;
    OstacleCreator& creator = w.spawn(ring(3, 2, 180, "30-60", "0", "1.5", "0"));
    ObstacleController& c = *creator.innerSet()->getComponent<ObstacleController>();
    w.frames(2);
    const ObstacleController::RingState now = c.ringState();
    ASSERT_TRUE(now.paused);
    EXPECT_EQ(now.nextChangeIn, ObstacleController::kNever);
    EXPECT_EQ(now.nextPauseCheckIn, ObstacleController::kNever);
    ASSERT_EQ(now.bodies.size(), 4u);  // two twins
    // Both predictions are taken from the same moment, before the ring moves on. The first ends
    // inside the 1.5 s pause, while the ring is still slowing; the second spans the slowing, the
    // hold at 5 and the jump back to full speed. The frames run below, 15 and then 165 more, reach
    // exactly 0.25 s and 3 s.
    const std::vector<float> in025 = c.predictedAngles(0.25f);
    const std::vector<float> in3 = c.predictedAngles(3.f);
    w.frames(15);
    std::vector<ObstacleController::Body> later = c.ringState().bodies;
    for (size_t i = 0; i < later.size(); ++i) EXPECT_NEAR(angleStep(in025[i], later[i].angle), 0, 0.02f);
    w.frames(165);
    later = c.ringState().bodies;
    for (size_t i = 0; i < later.size(); ++i) EXPECT_NEAR(angleStep(in3[i], later[i].angle), 0, 0.05f);
    EXPECT_FALSE(c.ringState().paused);
    EXPECT_NEAR(std::abs(c.ringState().angularVelocity), c.baseSpeed() + 20, 1e-4f);
}

TEST(ObstacleMotion, ReadOutTellsWhenTheNextDrawIsDue) {
    ObstacleWorld w;
    ObstacleController& c = w.lone("10", "2", "0", "3");
    w.frames(31);  // half a second after the first draws
    const ObstacleController::RingState s = c.ringState();
    // Periods of 2 s and 3 s, less the half second already run, leave 1.5 s and 2.5 s; the
    // tolerance is one and a half frames.
    EXPECT_NEAR(s.nextChangeIn, 1.5f, 1.5f / 60);
    EXPECT_NEAR(s.nextPauseCheckIn, 2.5f, 1.5f / 60);
    EXPECT_FLOAT_EQ(std::abs(s.angularVelocity), 30);
}

TEST(ObstacleMotion, FreezingStopsEveryRingAndCanBeRepeated) {
    ObstacleWorld w;
    OstacleCreator& creator = w.spawn(ring(1, 3, 120, "40"), ring(2, 2, 180, "40"));
    w.frames(5);
    const float inner = creator.innerSet()->transform().eulerAngles().y;
    ObstacleController::freezeAll();
    // The second call comes before another frame has run, so it must cope with controllers that
    // were frozen a moment ago.
    ObstacleController::freezeAll();
    w.frames(30);
    EXPECT_TRUE(w.world.findObjectsOfType<ObstacleController>().empty());
    // At 40 + 20 degrees per second, 30 frames would have turned the ring by 30 degrees, so an
    // unchanged angle shows that it stopped.
    EXPECT_FLOAT_EQ(creator.innerSet()->transform().eulerAngles().y, inner);
}
