// The human-like player: where it aims among the coming frames, how quick it
// is, and how it fares on the shipped levels. An early level is cleared far
// more often than a late one; no thrown pin hangs and the game never
// leaves the player with nothing to do.
// PINWHEEL_FULL_REPORT=1 measures every level (minutes, not for every run).
#include "game/bot/BotRunner.h"
#include "game/bot/DifficultyReport.h"
#include "game/bot/HumanPlayer.h"

#include "engine/platform/App.h"
#include "game/core/GameLevelState.h"
#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

std::vector<bool> frames(const char* pattern) {
    std::vector<bool> out;
    for (const char* p = pattern; *p; ++p) out.push_back(*p == '1');
    return out;
}

TEST(HumanAim, TakesTheFirstTrustedOpeningWellInside) {
    struct Case {
        const char* what;
        const char* lands;
        bool hurry;
        int aim;
    } cases[] = {
        {"nothing lands", "0000000000", false, -1},
        {"open now with room left: now", "1111111111111111", false, 0},
        {"open now, closing soon: the middle of what is left", "1111000000", true, 0},
        {"open now, closing soon, calm", "1111000000", false, 1},
        {"a long opening ahead: six frames in", "0001111111111111111100", false, 9},
        {"a short opening ahead: its middle", "000111111100000", false, 6},
        {"a too narrow one is let pass for a trusted one", "0110000000011111111111111", false, 17},
        {"only narrow ones: the widest", "0100111000010000", false, 5},
        {"hurried: the first, a frame in", "0110000000011111111111111", true, 1},
        {"hurried into a long one: a frame in", "0000011111111111", true, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(human::aimFrame(frames(c.lands), c.hurry, 6, 6), c.aim) << c.what;
}

TEST(HumanDice, ReactionTimesCentreOnTheMedianWithTheSpreadAsked) {
    HumanTiming timing;
    timing.reactionMedian = 0.25f;
    timing.reactionSpread = 0.04f;
    human::Dice dice(11), again(11);
    std::vector<float> times;
    for (int i = 0; i < 4000; ++i) {
        times.push_back(dice.reaction(timing));
        ASSERT_EQ(times.back(), again.reaction(timing)) << "the same seed, the same draws";
    }
    std::sort(times.begin(), times.end());
    EXPECT_NEAR(times[times.size() / 2], 0.25f, 0.005f);
    // The middle two thirds (about one standard deviation either side).
    EXPECT_NEAR((times[size_t(0.84 * 4000)] - times[size_t(0.16 * 4000)]) / 2, 0.04f, 0.006f);
    EXPECT_GT(times.front(), 0.1f);
    EXPECT_LT(times.back(), 0.5f);
}

std::vector<LevelReport> measure(const std::vector<int>& levels, int attempts) {
    pwtest::TempFolder dir;
    auto app = pwtest::openApp("GamePlayScene", dir.file("data"), true);
    RunnerOptions options;
    options.player = PlayerKind::Human;
    options.seed = 1;
    BotRunner runner(app->world(), [&] { return app->frame(); }, options);
    std::vector<LevelReport> out;
    for (int level : levels) out.push_back(runner.measureLevel(level, attempts));
    return out;
}

void expectNothingHung(const std::vector<LevelReport>& reports) {
    for (const LevelReport& r : reports) {
        EXPECT_EQ(r.lostPins, 0) << reportLine(r);
        EXPECT_EQ(r.hung, 0) << reportLine(r);
    }
}

TEST(HumanPlays, AnEarlyLevelFarMoreOftenThanALateOne) {
    const std::vector<LevelReport> r = measure({3, 180}, 10);
    ASSERT_EQ(r.size(), 2u);
    ASSERT_EQ(r[0].attempts, 10);
    ASSERT_EQ(r[1].attempts, 10);
    EXPECT_GE(r[0].clearRate() - r[1].clearRate(), 0.4f) << reportLine(r[0]) << "\n" << reportLine(r[1]);
    EXPECT_LE(r[0].heartsLostPerClear(), r[1].heartsLostPerClear());
    expectNothingHung(r);
}

TEST(HumanPlays, WheelsOfEveryKindWithoutAHang) {
    // Coloured, reversing, hit-count, slowing, removing, with rings.
    expectNothingHung(measure({12, 24, 37, 55, 79}, 3));
}

TEST(HumanPlays, EveryLevelWhenAskedFor) {
    if (!std::getenv("PINWHEEL_FULL_REPORT")) GTEST_SKIP() << "set PINWHEEL_FULL_REPORT=1 to measure every level";
    std::vector<int> all;
    for (int n = 1; n < GameLevelState::TOTALLEVELS; ++n) all.push_back(n);
    expectNothingHung(measure(all, 10));
}

}  // namespace
