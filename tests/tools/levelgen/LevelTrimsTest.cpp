// How levelgen --tune picks a level's next trim from its trials.
#include "tools/levelgen/Curve.h"
#include "tools/levelgen/LevelTrims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kLevel = 120;

/// A trial of kLevel at `trim`, cleared `off` away from its target over `attempts`.
TrimTrial trial(float trim, float off, int attempts = 40) {
    const float rate = targetClearRate(kLevel) + off;
    return {kLevel, trim, attempts, int(std::lround(rate * float(attempts)))};
}

struct Case {
    const char* name;
    float current;
    std::vector<TrimTrial> trials;
    float lowest, highest;  // where the next trim must fall, both included
};

class NextTrim : public ::testing::TestWithParam<Case> {};

TEST_P(NextTrim, FallsWhereTheTrialsPoint) {
    const Case& c = GetParam();
    const float next = nextTrim(kLevel, c.current, c.trials);
    EXPECT_GE(next, c.lowest - 1e-4f);
    EXPECT_LE(next, c.highest + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Trials, NextTrim,
    ::testing::Values(
        // Cleared 30 points too often with nothing harder tried: a step up by 0.8 × 0.3.
        Case{"TooEasyStepsHarder", 0.1f, {trial(0.1f, 0.3f)}, 0.32f, 0.36f},
        Case{"TooHardStepsEasier", 0.1f, {trial(0.1f, -0.3f)}, -0.16f, -0.12f},
        // Within chance of the target (one standard error over 40 attempts is about 8 points).
        Case{"WithinChanceStays", 0.1f, {trial(0.1f, 0.05f)}, 0.1f, 0.1f},
        // Bracketed: 0.2 too easy by 20 points, 0.6 too hard by 20: the middle.
        Case{"BracketedMeetsTheLine", 0.6f, {trial(0.2f, 0.2f), trial(0.6f, -0.2f)}, 0.39f, 0.41f},
        // Nearly there at one end: the margin keeps the step off that end.
        Case{"BracketKeepsAMargin", 0.6f, {trial(0.2f, 0.45f), trial(0.6f, -0.09f)}, 0.52f, 0.52f},
        // Two rounds at one trim count as 80 attempts: 10 points under and
        // 10 over, either enough alone to move it, make the target together.
        Case{"TrialsAtOneTrimAddUp", 0.3f, {trial(0.3f, -0.1f), trial(0.3f, 0.1f)}, 0.3f, 0.3f},
        // A harder trim cleared more often: halfway between the two.
        Case{"CrossedTrialsMeetHalfway", 0.2f, {trial(0.2f, -0.2f), trial(0.4f, 0.2f)}, 0.3f, 0.3f},
        Case{"NeverPastTheLargestTrim", 0.9f, {trial(0.9f, 0.4f)}, kLargestTrim, kLargestTrim},
        // Other levels' trials and a trim never measured leave it alone.
        Case{"UnmeasuredTrimStays", -0.2f, {trial(0.1f, 0.4f), {kLevel + 1, -0.2f, 40, 0}}, -0.2f, -0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NextTrimOfTheGentleStart, IsNotRaisedPastItsCeiling) {
    // Level 5 asks for 95 %: cleared every time it goes back to its plan, or
    // up to it, and no harder; missed too often it is eased like any other.
    // Level 35 asks for about 87 %, which lets it rise to about 0.32.
    const struct {
        int level;
        float current;
        int cleared;
        float lowest, highest;
    } cases[] = {{5, 0.4f, 40, 0.f, 0.f},     {5, -0.1f, 40, -0.05f, 0.f},  {5, 0.f, 30, -0.3f, -0.1f},
                 {35, 0.1f, 40, 0.2f, 0.22f}, {35, 0.2f, 40, 0.3f, 0.34f}, {35, 0.6f, 40, 0.3f, 0.34f}};
    for (const auto& c : cases) {
        const float next = nextTrim(c.level, c.current, {{c.level, c.current, 40, c.cleared}});
        EXPECT_GE(next, c.lowest - 1e-4f) << c.level << " " << c.current << " " << c.cleared;
        EXPECT_LE(next, c.highest + 1e-4f) << c.level << " " << c.current << " " << c.cleared;
    }
}

TEST(Trials, ReadBackAsWritten) {
    const std::vector<TrimTrial> trials = {{3, 0.125f, 40, 39}, {180, -0.6f, 40, 12}};
    std::string problem;
    const auto read = parseTrials(trialsText(trials), problem);
    ASSERT_TRUE(read) << problem;
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[1].level, 180);
    EXPECT_FLOAT_EQ((*read)[1].trim, -0.6f);
    EXPECT_EQ((*read)[1].attempts, 40);
    EXPECT_EQ((*read)[1].cleared, 12);
}

TEST(Trials, ABadLineIsNamed) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"3 0.1 40 39\n4 0.1 forty 3\n", "line 2: expected a level"},
        {"3 0.1 40 39 7\n", "line 1: expected a level"},
        {"3 0.1 40 41\n", "line 1: the numbers do not add up"},
        {"0 0.1 40 4\n", "line 1: the numbers do not add up"},
        {"3 0.1 0 0\n", "line 1: the numbers do not add up"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(parseTrials(c.text, problem)) << c.text;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
}

}  // namespace
