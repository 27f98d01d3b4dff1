/*
 * Follows saved state through whole starts of the app: a first launch writes the defaults, a later
 * launch over the same folder leaves them alone, and Prefs reads the encrypted levels once and
 * then answers from its cache. A new run is played by closing one StoresInFolder and opening
 * another on the same TempFolder. Tests that stay within one run call
 * GameLevelState::resetForNewRun to drop the cached levels.
 */
#include "CoreFixtures.h"
#include "engine/object/World.h"
#include "engine/time/Time.h"
#include "game/core/DataManager.h"
#include "game/core/Keys.h"
#include "game/core/Prefs.h"

#include <gtest/gtest.h>

namespace {

using coretest::StoresInFolder;
using coretest::TempFolder;

/// One start of the app: a World whose first scene creates the DataManager,
/// runs a few frames, then the main menu's first run.
void launch(pw::World& world) {
    pw::GameObject& root = world.createObject("DataManager");
    root.addComponent<DataManager>();
    for (int i = 0; i < 3; ++i) world.runFrame(1 / 60.f);
    Prefs::OnInitialize();
}

TEST(FirstLaunch, AFreshInstallStartsWithTheDefaultSelectionsBalancesAndProgress) {
    TempFolder dir;
    StoresInFolder stores(dir);
    pw::World world;
    EXPECT_EQ(Prefs::unlockedLevel(), 0);
    EXPECT_EQ(Prefs::playedLevel(), 0);
    // The two reads above came before any progress was saved, and Prefs keeps what it has read for
    // the run. Without the reset those zeros could hide the levels the launch is about to store.
    GameLevelState::resetForNewRun();
    launch(world);

    EXPECT_EQ(stores.prefs().getInt("TotalCoins"), 28672);
    EXPECT_EQ(stores.prefs().getInt("TotalDiamonds"), 28672);
    EXPECT_EQ(stores.prefs().getInt("CurrentSelectedPinNumber"), 7);
    EXPECT_EQ(stores.prefs().getInt("CurrentSelectedWheelNumber"), 5);
    EXPECT_EQ(stores.prefs().getInt("UnlockedPin1"), 1);
    EXPECT_EQ(stores.prefs().getInt("UnlockedWheel1"), 1);
    EXPECT_EQ(stores.prefs().getInt("FisrtLaunch"), 1);
    // Asks the store itself, not Prefs, so the starting level must have been saved and not just
    // cached.
    EXPECT_EQ(stores.encrypted().getInt("unlocked_level"), 1);
    EXPECT_EQ(stores.encrypted().getInt("played_level"), 1);
    // Nothing else is owned or selected.
    EXPECT_FALSE(stores.prefs().hasKey("UnlockedPin7"));
    EXPECT_FALSE(stores.prefs().hasKey("UnlockedWheel5"));
    EXPECT_EQ(world.clock().targetFrameRate, 60);
    EXPECT_FALSE(world.input().multiTouchEnabled());
    EXPECT_TRUE(DataManager::Instance);
}

// The values set in the first run differ from the defaults, so defaults applied a second time
// would show: coins would go from 28472 back to 28672, and the selected pin from 12 to 7.
TEST(FirstLaunch, ALaterLaunchChangesNothing) {
    TempFolder dir;
    std::vector<std::pair<std::string, pw::PrefStore::Value>> before;
    {
        StoresInFolder stores(dir);
        pw::World world;
        launch(world);
        // The player spends, buys and plays on.
        stores.prefs().setInt("TotalCoins", 28472);
        stores.prefs().setInt("UnlockedPin12", 1);
        stores.prefs().setInt("CurrentSelectedPinNumber", 12);
        Prefs::setUnlockedLevel(9);
        Prefs::setPlayedLevel(11);
        // The snapshot covers the plain store only; the two levels live in the encrypted store and
        // are checked on their own at the end.
        before = stores.prefs().all();
    }
    StoresInFolder stores(dir);  // the next start of the app
    pw::World world;
    launch(world);
    EXPECT_EQ(stores.prefs().all(), before);
    EXPECT_EQ(Prefs::unlockedLevel(), 9);
    EXPECT_EQ(Prefs::playedLevel(), 11);
}

// Loading the scene creates a second DataManager, as returning to a first scene would. The copy
// must remove its own object and leave Instance on the one that came first.
TEST(DataManager, ASecondCopyDestroysItsOwnObjectAndTheFirstSurvivesSceneLoads) {
    TempFolder dir;
    StoresInFolder stores(dir);
    pw::World world;
    world.registerScene("Next",
                        [](pw::World& w) { w.createObject("DataManager").addComponent<DataManager>(); });
    pw::GameObject& first = world.createObject("DataManager");
    DataManager& kept = first.addComponent<DataManager>();
    world.runFrame(1 / 60.f);
    world.loadSceneNow("Next");
    // The new copy needs frames to run in before the count below, since one counted straight after
    // the load could still be there.
    world.runFrame(1 / 60.f);
    world.runFrame(1 / 60.f);

    // Compared by address, because a replacement object of the same type would pass a mere check
    // that Instance is set.
    EXPECT_EQ(DataManager::Instance.get(), &kept);
    EXPECT_EQ(world.findObjectsOfType<DataManager>().size(), 1u);
}

TEST(Prefs, ReadTheEncryptedStoreOncePerRun) {
    TempFolder dir;
    {
        StoresInFolder stores(dir);
        stores.encrypted().setInt("unlocked_level", 4);
        stores.encrypted().setInt("played_level", 6);
        // These first reads fill the cache; the direct store writes that follow are visible only
        // to the next run.
        EXPECT_EQ(Prefs::unlockedLevel(), 4);
        EXPECT_EQ(Prefs::playedLevel(), 6);
        // Written behind the cache's back: not seen during this run.
        stores.encrypted().setInt("unlocked_level", 30);
        stores.encrypted().setInt("played_level", 31);
        EXPECT_EQ(Prefs::unlockedLevel(), 4);
        EXPECT_EQ(Prefs::playedLevel(), 6);
        // A write through Prefs goes to the store and the cache.
        Prefs::setPlayedLevel(7);
        EXPECT_EQ(stores.encrypted().getInt("played_level"), 7);
        EXPECT_EQ(Prefs::playedLevel(), 7);
    }
    StoresInFolder stores(dir);  // next run
    // The direct write of 30 was in the store all along and shows now. The played level is 7, not
    // 31, because the later write through Prefs replaced it there.
    EXPECT_EQ(Prefs::unlockedLevel(), 30);
    EXPECT_EQ(Prefs::playedLevel(), 7);
}

// These names are the keys values are saved under, so a changed spelling would leave what players
// already have unread. PaintingPart joins two numbers, the painting first and the part second.
TEST(Keys, PrefixKeysJoinThePrefixAndTheNumber) {
    EXPECT_EQ(Keys::UnlockedPin(12).name, "UnlockedPin12");
    EXPECT_EQ(Keys::UnlockedWheel(24).name, "UnlockedWheel24");
    EXPECT_EQ(Keys::PaintingPart(2, 3).name, "PaintingFrames/Painting2Part3");
    EXPECT_EQ(Keys::Frame(6).name, "Frame6");
    EXPECT_EQ(Keys::FrameCollected(1).name, "FrameCollected1");
    EXPECT_EQ(Keys::UnLockLevel(181).name, "UnLockLevel181");
    EXPECT_EQ(Keys::SkipLevel(7).name, "SkipLevel7");
}

TEST(SavedState, WithoutStoresReadsTheAbsentDefaultAndSaysSo) {
    // Clears the installed store pointers, so the read and the write below have nowhere to go and
    // must cope with that.
    pw::Stores::current() = {};
    coretest::LogCapture log;
    GameLevelState::resetForNewRun();
    EXPECT_EQ(Prefs::unlockedLevel(), 0);
    Prefs::setPlayedLevel(3);
    EXPECT_EQ(log.lines.size(), 2u);
    // Drops the level 3 set above, so that it does not leak through the static state into a later
    // test.
    GameLevelState::resetForNewRun();
}

}  // namespace
