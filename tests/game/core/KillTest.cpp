// The kill harness: the game's saving under load is killed again and again,
// at random moments and at its Nth write or sync to the disk, and after each
// restart every value saved before the kill is there, balances and progress
// never go backwards, the level's progress keys agree with each other, and
// the database passes its integrity check.
//
// PINWHEEL_KILLS sets how many kills (half at random moments, half at
// writes and syncs); the default keeps CI quick, a long local run uses
// PINWHEEL_KILLS=1200.

#include "CoreFixtures.h"
#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"
#include "game/core/Keys.h"
#include "game/core/LevelProgress.h"
#include "game/core/Prefs.h"
#include "game/core/SavedState.h"
#include "support/FaultyDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using coretest::TempFolder;

struct Saved {
    int32_t coins = 0;
    int32_t level = 0;
};

// The stores of one start of the game, installed for the game's code.
struct GameStart {
    explicit GameStart(const std::string& folder)
        : prefs(folder + "/pinwheel.db"), sealed(folder + "/pinwheel.db", folder + "/pinwheel.key") {
        pw::Stores::current().prefs = &prefs;
        pw::Stores::current().encrypted = &sealed;
        GameLevelState::resetForNewRun();
    }
    ~GameStart() { pw::Stores::current() = {}; }
    pw::PrefStore prefs;
    pw::EncryptedStore sealed;
};

// In the child: plays on for ever, a coin at a time and a level cleared
// every seventh coin (its keys held together, as the game holds them),
// reporting each value once the store has returned from saving it.
[[noreturn]] void playAndReport(const std::string& folder, int out, long killAt) {
    pwtest::FaultyDisk disk;
    pwtest::FaultyDisk::killAt = killAt;
    GameStart run(folder);
    for (int step = 1;; ++step) {
        Saved saved;
        saved.coins = SavedState::add(Keys::TotalCoins, 1);
        if (step % 7 == 0) {
            SavedState::Together together;
            SavedState::set(Keys::UnLockLevel(Prefs::unlockedLevel() + 1), 1);
            SavedState::set(Keys::LevelCompleted, "YES");
            LevelProgress::AdvanceProgress();
        }
        if (step % 50 == 0) run.prefs.flush();  // as the game does when it quits
        saved.level = Prefs::playedLevel();
        if (::write(out, &saved, sizeof saved) != sizeof saved) ::_exit(3);
    }
}

std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return answer;
}

int killsToRun() {
    const char* text = std::getenv("PINWHEEL_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 120;
}

TEST(KillHarness, NoKillLosesASavedValueOrSplitsTheLevelsProgress) {
    TempFolder dir;
    const std::string folder = dir.path();
    {
        GameStart first(folder);
        SavedState::set(Keys::TotalCoins, 0);
        Prefs::OnInitialize();
    }
    std::mt19937 random(16);
    Saved before{0, 1};
    const int kills = killsToRun();
    int injected = 0;
    for (int k = 0; k < kills; ++k) {
        const bool atWrite = k % 2 == 1;
        // Kill points walk through the first few hundred writes and syncs of
        // a start, so that every kind of write (and the checkpoint's syncs)
        // is hit over the run.
        const long killAt = atWrite ? 1 + (k / 2 * 7) % 300 : 0;
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            playAndReport(folder, pipeFds[1], killAt);
        }
        ::close(pipeFds[1]);
        Saved last = before, got;
        const int stopAfter = std::uniform_int_distribution<int>(1, 60)(random);
        int reports = 0;
        while (::read(pipeFds[0], &got, sizeof got) == sizeof got) {
            last = got;
            if (!atWrite && ++reports == stopAfter) {
                ::usleep(useconds_t(std::uniform_int_distribution<int>(0, 1500)(random)));
                ::kill(child, SIGKILL);
            }
        }
        ::close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << k << ": status " << status;
        injected += atWrite;

        ASSERT_EQ(integrity(folder + "/pinwheel.db"), "ok") << "kill " << k;
        GameStart again(folder);
        const Saved now{SavedState::get(Keys::TotalCoins), Prefs::playedLevel()};
        ASSERT_GE(now.coins, last.coins) << "kill " << k << ": a coin saved before the kill is lost";
        ASSERT_GE(now.level, last.level) << "kill " << k << ": a level saved before the kill is lost";
        ASSERT_GE(now.coins, before.coins) << "kill " << k;
        // The level's keys were saved together: they agree. (The unlocked
        // level stops at 181; the played-level counter goes on.)
        const int unlocked = std::min(now.level, GameLevelState::TOTALLEVELS);
        ASSERT_EQ(Prefs::unlockedLevel(), unlocked) << "kill " << k;
        if (now.level > 1) {
            const int reached = SavedState::highestPrefixNumber(Keys::UnLockLevelPrefix);
            ASSERT_TRUE(reached == unlocked || (unlocked == GameLevelState::TOTALLEVELS && reached == unlocked + 1))
                << "kill " << k << ": UnLockLevel" << reached << " beside level " << unlocked;
        }
        if (now.level > 1) {
            ASSERT_EQ(SavedState::get(Keys::LevelCompleted), "YES") << "kill " << k;
        }
        before = now;
    }
    EXPECT_EQ(injected, kills / 2);
    EXPECT_GT(before.coins, kills) << "the game made progress between the kills";
}

}  // namespace
