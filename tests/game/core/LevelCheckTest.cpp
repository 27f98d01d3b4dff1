/*
 * Runs the level checker over two asset folders and compares the problem lines it returns. The
 * shipped assets must give none, so a bad authored level fails the build's tests. The broken
 * fixtures must give an exact list, which fixes the wording, the order and the number of the
 * messages together.
 */
#include "CoreFixtures.h"
#include "game/core/LevelCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(LevelCheck, EveryShippedLevelAndTheEndlessDefinitionPass) {
    const std::vector<std::string> problems = checkLevels(coretest::shippedAssets());
    std::string all;
    // The lines are joined so that a failure prints every problem at once, not just that the list
    // was not empty.
    for (const std::string& line : problems) all += line + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

TEST(LevelCheck, BrokenFixturesGiveOneLinePerProblem) {
    const std::string root = coretest::fixtures("broken-levels");
    const std::string l2 = root + "/levels/Level2.json";
    // Wheel 4 of Level2 breaks two rules and gets two lines, so the checker carries on after the
    // first problem in a wheel. Kinds 4 and 7 take templates 7 and 10; with 10 templates counted
    // from 0, the last is 9, so 10 is one too far.
    const std::vector<std::string> expected = {
        l2 + ": _WheelProprties[0].CurrentWheelId: is 0, but wheel kinds start at 1",
        l2 + ": _WheelProprties[1].StayIdleRangeTime: \"3\" must be \"0\", empty, or two values a-b",
        l2 + ": _WheelProprties[2].PrePinsCount: is 6, but a wheel of 6 parts has only 5 parts free of coins "
             "and "
             "the power-up",
        l2 + ": _WheelProprties[3]._OuterObstacles.Obstacleid: is 5, but there are only 4 obstacle templates",
        l2 + ": _WheelProprties[4]._InnerObstacles.ObstacleSpeedRange: \"\" holds no number; write \"0\" for "
             "off",
        l2 + ": _WheelProprties[4]._InnerObstacles.RepeatingIntervalsForWaitTime: \"0\" is a repeat period "
             "and "
             "must stay above 0",
        l2 + ": _WheelProprties[5].Colours: a coloured wheel of kind 4 takes wheel template 7 with skull "
             "looks (17 "
             "to 24), which has no numbered part groups (coloured wheels use kinds 1 to 3)",
        l2 + ": _WheelProprties[6].CurrentWheelId: kind 7 takes wheel template 10 with skull looks (17 to "
             "24), and "
             "there are only 10",
        l2 + ": _WheelProprties[7].PrePinsCount: is 1 on a coloured wheel; a pre-placed pin's colour can "
             "still be "
             "dealt to a waiting pin with no free part of that colour left",
        root + "/levels/Level3.json: expected a definition file, found no readable file: it does not exist",
        root +
            "/levels/Level4.json: _WheelProprties[0].StayIdleRangeTime: expected a range string of numbers "
            "joined by \"-\", found \"2-three\", whose piece \"three\" is not a number",
        root +
            "/levels/Level4.json: _WheelProprties[0].PrePinsCount: expected a whole number of 0 or more, "
            "found "
            "the negative count -1",
        root + "/levels/Level5.json: _WheelProprties: is empty; a level needs at least one wheel",
        root +
            "/levels/InfiniteModeData.json: _InfinteModeLevels: holds 5 stages, but the score reaches stage "
            "10",
    };
    // The match is in order and complete: an extra, missing or moved line fails. Level1 has no
    // line in the list, and the absent Level3 is reported without stopping the levels after it.
    EXPECT_THAT(checkLevels(root, 5), ::testing::ElementsAreArray(expected));
}

}  // namespace
