// The saved game under the faults a player's machine can give it: values out
// of range, a first-launch flag that cannot be read, a lost key, and progress
// that must be saved all together or not at all.

#include "CoreFixtures.h"
#include "engine/object/World.h"
#include "game/core/DataManager.h"
#include "game/core/Keys.h"
#include "game/core/LevelProgress.h"
#include "game/core/Prefs.h"
#include "game/core/SavedState.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace {

using coretest::StoresInFolder;
using coretest::TempFolder;

void rawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

int rawCount(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

void launch(pw::World& world) {
    world.createObject("DataManager").addComponent<DataManager>();
    world.runFrame(1 / 60.f);
    Prefs::OnInitialize();
}

// A value no setter could have written is put back to the nearest sound one,
// said once and written back, so it never reaches the game out of range.
TEST(SavedState, OutOfRangeValuesAreRepairedToTheNearestSoundValue) {
    struct Case {
        const IntKey* key;
        const char* stored;  // an SQL literal written behind the store's back
        int32_t read;
    };
    const Case cases[] = {
        {&Keys::TotalCoins, "-5", 0},
        {&Keys::TotalDiamonds, "4294967297", kIntMax},  // beyond 32 bits
        {&Keys::CurrentSelectedPinNumber, "-2147483648", 1},
        {&Keys::CurrentSelectedWheelNumber, "99", 24},
        {&Keys::ProbabilityOfItems, "7", 4},
        {&Keys::SoundEnabled, "2", 1},
    };
    TempFolder dir;
    { StoresInFolder stores(dir); }
    for (const Case& c : cases)
        rawSql(dir.file("prefs.db"),
               "INSERT OR REPLACE INTO prefs VALUES('" + c.key->name + "', " + c.stored + ")");
    StoresInFolder stores(dir);
    stores.encrypted().setInt("unlocked_level", -5);
    coretest::LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(SavedState::get(*c.key), c.read) << c.key->name;
    EXPECT_EQ(Prefs::unlockedLevel(), 1) << "no level below 1, so level mode always finds its definition";
    EXPECT_EQ(log.lines.size(), std::size(cases) + 1) << "one line for each repair";

    log.lines.clear();
    for (const Case& c : cases) EXPECT_EQ(stores.prefs().getInt(c.key->name), c.read) << "written back";
    EXPECT_EQ(stores.encrypted().getInt("unlocked_level"), 1);
    for (const Case& c : cases) SavedState::get(*c.key);
    EXPECT_TRUE(log.lines.empty()) << "a repaired value is not reported again";
}

TEST(SavedState, BalancesStopAtTheirTopInsteadOfWrapping) {
    TempFolder dir;
    StoresInFolder stores(dir);
    SavedState::set(Keys::TotalCoins, kIntMax - 1);
    EXPECT_EQ(SavedState::add(Keys::TotalCoins, 1), kIntMax);
    EXPECT_EQ(SavedState::add(Keys::TotalCoins, 1), kIntMax);
    EXPECT_EQ(SavedState::add(Keys::TotalCoins, -200), kIntMax - 200);
    SavedState::set(Keys::TotalDiamonds, 5);
    EXPECT_EQ(SavedState::add(Keys::TotalDiamonds, -20), 0) << "nor below nothing";
}

// "FisrtLaunch" holding text was written by some earlier launch: the
// defaults must not land on the live wallet again.
TEST(FirstLaunch, AFlagThatIsThereButCannotBeReadIsNotAFirstLaunch) {
    TempFolder dir;
    {
        StoresInFolder stores(dir);
        stores.prefs().setString("FisrtLaunch", "yes");
        stores.prefs().setInt("TotalCoins", 123);
        stores.prefs().setInt("CurrentSelectedPinNumber", 12);
    }
    StoresInFolder stores(dir);
    pw::World world;
    coretest::LogCapture log;
    launch(world);
    EXPECT_EQ(stores.prefs().getInt("TotalCoins"), 123);
    EXPECT_EQ(stores.prefs().getInt("CurrentSelectedPinNumber"), 12);
    EXPECT_EQ(stores.prefs().getInt("FisrtLaunch"), 1) << "repaired";
    EXPECT_FALSE(stores.prefs().hasKey("UnlockedPin1"));
}

// With the key file lost, the sealed progress is kept for the key's return
// and the game goes on from the level the plain store shows, not level 1,
// sealing it under a new key.
TEST(Prefs, ALostKeyStartsFromTheProgressThePlainStoreShows) {
    TempFolder dir;
    {
        StoresInFolder stores(dir);
        pw::World world;
        launch(world);
        for (int level = 1; level < 24; ++level) {
            SavedState::Together together;
            SavedState::set(Keys::UnLockLevel(level + 1), 1);
            LevelProgress::AdvanceProgress();
        }
        EXPECT_EQ(Prefs::unlockedLevel(), 24);
    }
    std::filesystem::remove(dir.file("store.key"));
    {
        StoresInFolder stores(dir);
        pw::World world;
        launch(world);
        EXPECT_EQ(Prefs::unlockedLevel(), 24);
        EXPECT_EQ(LevelProgress::ChooseLevel(), 24);
        SavedState::Together together;
        SavedState::set(Keys::UnLockLevel(25), 1);
        LevelProgress::AdvanceProgress();
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("store.key"))) << "a new key";
    StoresInFolder stores(dir);
    EXPECT_EQ(stores.encrypted().getInt("unlocked_level"), 25) << "the level won since is sealed under it";
}

// Writes held together are seen by nobody else until all of them are in;
// another reader of the file sees all of the level's progress or none.
TEST(SavedState, WritesHeldTogetherAreSavedAsOne) {
    TempFolder dir;
    StoresInFolder stores(dir);
    pw::World world;
    launch(world);
    const std::string db = dir.file("prefs.db");
    const std::string countReached = "SELECT count(*) FROM prefs WHERE key = 'UnLockLevel2'";
    const int sealedRows = rawCount(db, "SELECT count(*) FROM sealed");
    {
        SavedState::Together together;
        SavedState::set(Keys::UnLockLevel(2), 1);
        SavedState::set(Keys::LevelCompleted, "YES");
        LevelProgress::AdvanceProgress();
        EXPECT_EQ(Prefs::unlockedLevel(), 2) << "the game reads its own writes at once";
        EXPECT_EQ(SavedState::get(Keys::LevelCompleted), "YES");
        EXPECT_EQ(rawCount(db, countReached), 0) << "not saved until all are";
        EXPECT_EQ(rawCount(db, "SELECT count(*) FROM sealed"), sealedRows);
    }
    EXPECT_EQ(rawCount(db, countReached), 1);
    EXPECT_EQ(rawCount(db, "SELECT count(*) FROM prefs WHERE key = 'LevelCompleted' AND value = 'YES'"), 1);
    GameLevelState::resetForNewRun();
    EXPECT_EQ(Prefs::unlockedLevel(), 2);
    EXPECT_EQ(Prefs::playedLevel(), 2);
}

}  // namespace
