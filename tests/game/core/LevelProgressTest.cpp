/*
 * Exercises the path from saved progress to the wheel in play: the unlocked level picks a level
 * number, its definition file is loaded, and the current sub-level selects one wheel from it.
 * Clearing a level then moves the saved counters on. The tests share the static GameLevelState, so
 * each opens its own stores in a temporary folder and writes the starting progress straight into
 * the encrypted store before any Prefs read.
 */
#include "CoreFixtures.h"
#include "engine/time/Random.h"
#include "game/core/DefinitionFiles.h"
#include "game/core/GameLevelState.h"
#include "game/core/LevelProgress.h"
#include "game/core/Prefs.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using coretest::StoresInFolder;
using coretest::TempFolder;

// Level 180 is the highest one still played in order; from 181 on the level is drawn at random.
TEST(LevelChoice, PlaysTheUnlockedLevelUpTo180AndLoadsItsDefinition) {
    TempFolder dir;
    StoresInFolder stores(dir);
    stores.encrypted().setInt("unlocked_level", 180);
    // Starts away from 0 so that the check below proves that choosing a level goes back to its
    // first wheel.
    GameLevelState::currentSubLevel = 3;

    EXPECT_EQ(levelAssetPath(180), "Levels/Level180");
    const Loaded<LevelData> loaded = LevelProgress::ChooseAndLoadLevel(coretest::shippedAssets());
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_EQ(GameLevelState::currentLevel, 180);
    EXPECT_EQ(GameLevelState::currentSubLevel, 0);
    // Loading the same file directly gives the reference value, so the comparison shows that the
    // chosen number and the loaded definition belong together.
    const Loaded<LevelData> direct = loadLevelData(coretest::shippedAssets() + "/levels/Level180.json");
    ASSERT_TRUE(direct.ok()) << direct.message();
    EXPECT_EQ(loaded.value, direct.value);
    EXPECT_FALSE(loaded.value._WheelProprties.empty());
}

// With 180 levels and the last one played excluded, each draw has 179 candidates. Over 5000
// attempts an even draw brings up each level about 28 times, enough for the final count of 180 to
// hold.
TEST(LevelChoice, OnceEveryLevelIsClearedDrawsAnyLevelButTheOneJustPlayed) {
    TempFolder dir;
    StoresInFolder stores(dir);
    stores.encrypted().setInt("unlocked_level", 181);
    // A fixed seed makes the sequence of draws, and so any failure, repeatable.
    pw::Random::seed(20261223);

    // Each attempt avoids the level of the attempt before it (a retry or the
    // next level reloads the scene with currentLevel still set); the first
    // avoids the random level the main menu stored.
    GameLevelState::currentLevel = 57;
    std::set<int> seen;
    for (int attempt = 0; attempt < 5000; ++attempt) {
        // Read before the choice, because ChooseAndLoadLevel overwrites currentLevel with the new
        // level.
        const int before = GameLevelState::currentLevel;
        int level = 0;
        if (attempt % 250 == 0) {  // now and then the whole creation step, file included
            const Loaded<LevelData> loaded = LevelProgress::ChooseAndLoadLevel(coretest::shippedAssets());
            ASSERT_TRUE(loaded.ok()) << loaded.message();
            level = GameLevelState::currentLevel;
        } else {
            level = LevelProgress::ChooseLevel();
            // The next draw avoids whatever currentLevel holds, so the result has to be stored
            // here for the chain of attempts to continue.
            GameLevelState::currentLevel = level;
        }
        ASSERT_NE(level, before);
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 180);
        seen.insert(level);
    }
    EXPECT_EQ(seen.size(), 180u);  // every authored level comes up
}

// The two counters part at the top: from 181 and 400, unlocked stays at 181 while played goes to
// 401. Unlocked 180 still rises once, to 181, which marks every level as cleared.
TEST(LevelProgress, ClearingOrSkippingRaisesTheUnlockedLevelUpTo181AndAlwaysThePlayedCounter) {
    struct Case {
        int unlocked, played, unlockedAfter, playedAfter;
    };
    const Case cases[] = {{1, 1, 2, 2}, {180, 180, 181, 181}, {181, 181, 181, 182}, {181, 400, 181, 401}};
    for (const Case& c : cases) {
        // Each case gets an empty folder and freshly opened stores, so progress saved by one case
        // cannot reach the next.
        TempFolder dir;
        StoresInFolder stores(dir);
        stores.encrypted().setInt("unlocked_level", c.unlocked);
        stores.encrypted().setInt("played_level", c.played);
        LevelProgress::AdvanceProgress();
        EXPECT_EQ(Prefs::unlockedLevel(), c.unlockedAfter) << c.unlocked;
        // The line above asks Prefs, which may answer from its cache; this one asks the store, so
        // the new level must really have been written.
        EXPECT_EQ(stores.encrypted().getInt("unlocked_level"), c.unlockedAfter) << c.unlocked;
        EXPECT_EQ(stores.encrypted().getInt("played_level"), c.playedAfter) << c.unlocked;
    }
}

TEST(LoadData, MakesTheCurrentSubLevelTheWheelInPlayAndIgnoresOnesPastTheEnd) {
    TempFolder dir;
    StoresInFolder stores(dir);
    LevelData level;
    level._WheelProprties.resize(2);
    level._WheelProprties[0].CurrentWheelId = 1;
    level._WheelProprties[1].CurrentWheelId = 2;

    EXPECT_FALSE(GameLevelState::wheelProprties.has_value());
    // Sub-levels count from 0, so 1 selects the second wheel, whose CurrentWheelId is 2.
    GameLevelState::currentSubLevel = 1;
    LevelProgress::LoadData(level);
    ASSERT_TRUE(GameLevelState::wheelProprties.has_value());
    EXPECT_EQ(GameLevelState::wheelProprties->CurrentWheelId, 2);
    EXPECT_EQ(GameLevelState::maxSubLevel, 2);

    // The level passed here has no wheels, so neither index can be found. LoadData must then leave
    // both the wheel in play and maxSubLevel as they were, not set the maximum to 0.
    for (int past : {2, -1}) {
        GameLevelState::currentSubLevel = past;
        LevelProgress::LoadData(LevelData{});
        EXPECT_EQ(GameLevelState::wheelProprties->CurrentWheelId, 2);
        EXPECT_EQ(GameLevelState::maxSubLevel, 2);
    }
}

TEST(LevelChoice, ABrokenDefinitionComesBackEmptyWithItsProblemsLogged) {
    TempFolder dir;
    StoresInFolder stores(dir);
    stores.encrypted().setInt("unlocked_level", 7);
    coretest::writeFile(dir.file("assets/levels/Level7.json"),
                        R"({"_WheelProprties": [{"PrePinsCount": -2}]})");
    coretest::LogCapture log;
    const Loaded<LevelData> loaded = LevelProgress::ChooseAndLoadLevel(dir.file("assets"));
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.value._WheelProprties.empty());
    // The level number is set even though its definition failed to load.
    EXPECT_EQ(GameLevelState::currentLevel, 7);
    // One line has to name both the file and the field, so the log alone is enough to find the
    // mistake.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Level7.json"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("_WheelProprties[0].PrePinsCount"), std::string::npos) << log.lines[0];
}

}  // namespace
