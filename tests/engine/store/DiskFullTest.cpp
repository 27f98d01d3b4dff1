// A full disk: no crash, one clear message rather than one per write,
// nothing lost (what could not be saved is kept and read back), and saving
// resumes by itself once there is room again.

#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"

#include "StoreFixtures.h"
#include "support/FaultyDisk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

namespace pw {
namespace {

using testing::LogCapture;
using testing::TempFolder;

// The writes of a stretch of play on a full disk: coins one at a time and
// levels cleared, each level's keys held together.
void playOnFullDisk(PrefStore& prefs, EncryptedStore& sealed) {
    for (int i = 1; i <= 200; ++i) {
        prefs.setInt("TotalCoins", 100 + i);
        if (i % 10 == 0) {
            PrefStore::Transaction together(prefs);
            prefs.setInt("UnLockLevel" + std::to_string(i / 10 + 1), 1);
            sealed.setInt("unlocked_level", i / 10 + 1);
            sealed.setInt("played_level", i / 10 + 1);
        }
    }
}

void expectPlayKept(PrefStore& prefs, EncryptedStore& sealed) {
    EXPECT_EQ(prefs.getInt("TotalCoins"), 300);
    EXPECT_EQ(prefs.getInt("UnLockLevel21"), 1);
    EXPECT_EQ(sealed.getInt("unlocked_level"), 21);
    EXPECT_EQ(sealed.getInt("played_level"), 21);
}

// Runs the stretch of play with `fill` making the disk full and `free`
// making room again, then checks the message, the values and a new start.
void fullDiskRoundTrip(const std::string& folder, const std::function<void()>& fill,
                       const std::function<void()>& free) {
    const std::string db = folder + "/pinwheel.db", key = folder + "/pinwheel.key";
    LogCapture log;
    {
        PrefStore prefs(db);
        EncryptedStore sealed(db, key);
        prefs.setInt("TotalCoins", 100);
        fill();
        playOnFullDisk(prefs, sealed);
        expectPlayKept(prefs, sealed);
        EXPECT_EQ(log.count(log::Level::Error, {}), 1) << "one message for the whole stretch";
        EXPECT_EQ(log.count(log::Level::Error, {db, "cannot save"}), 1);
        free();
        prefs.setInt("SoundEnabled", 1);  // the next save takes everything kept
        EXPECT_EQ(log.count(log::Level::Info, {db, "works again"}), 1);
    }
    PrefStore prefs(db);
    EncryptedStore sealed(db, key);
    expectPlayKept(prefs, sealed);
    EXPECT_EQ(prefs.getInt("SoundEnabled"), 1);
    EXPECT_EQ(log.count(log::Level::Error, {}), 1);
    EXPECT_THAT(testing::rawColumn(db, "PRAGMA integrity_check"), ::testing::ElementsAre("ok"));
}

TEST(DiskFull, WritesAreKeptReportedOnceAndSavedWhenThereIsRoom) {
    pwtest::FaultyDisk disk;
    TempFolder dir;
    fullDiskRoundTrip(dir.path(), [] { pwtest::FaultyDisk::full = true; },
                      [] { pwtest::FaultyDisk::full = false; });
}

// The same on a real filesystem that runs out of room. Mounting one needs
// root (or the right to mount); without it the test says so and skips.
TEST(DiskFull, OnASmallFilesystemThatFillsUp) {
    TempFolder dir;
    const std::string mountPoint = dir.file("small");
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a small filesystem here (" << std::strerror(errno)
                     << "); the full disk is still tested through the failing file system above";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    const std::string filler = mountPoint + "/filler";
    fullDiskRoundTrip(
        mountPoint,
        [&] {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'f');
            while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {
            }
        },
        [&] { ::unlink(filler.c_str()); });
}

}  // namespace
}  // namespace pw
