/*
 * Exercises the sealed store on real files in a temporary folder. The usual shape is a round trip:
 * one store object writes and is destroyed, the database or key file is changed from outside
 * through raw SQL or plain byte writes, and a fresh store opens the same pair of files. A log
 * capture counts the reports; it has to exist before the store whose opening it watches. Player
 * notices and the installed store pointers are process-wide state, so the tests that use them
 * drain or reset them.
 */
#include "engine/store/EncryptedStore.h"

#include "StoreFixtures.h"
#include "engine/store/PrefStore.h"
#include "engine/store/SaveNotices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

namespace pw {
namespace {

using testing::LogCapture;
using testing::TempFolder;

TEST(EncryptedStore, ValuesSurviveReopeningBesideThePlainStoreAndHideTheirNames) {
    TempFolder dir;
    const std::string db = dir.file("prefs.db"), key = dir.file("store.key");
    // The two ends of the 32-bit range, plus a stored zero. Since an absent name also reads 0,
    // only hasKey can tell the two apart after reopening.
    const std::pair<const char*, int32_t> values[] = {
        {"unlocked_level", 181},
        {"played_level", std::numeric_limits<int32_t>::max()},
        {"lowest", std::numeric_limits<int32_t>::min()},
        {"zero", 0},
    };
    {
        // The plain store opens first here and the sealed store first after the reopening, so
        // neither may depend on the other having set up the database.
        PrefStore prefs(db);
        EncryptedStore sealed(db, key);
        EXPECT_EQ(sealed.getInt("unlocked_level"), 0);
        EXPECT_FALSE(sealed.hasKey("unlocked_level"));
        prefs.setInt("TotalCoins", 28672);
        for (auto [name, value] : values) sealed.setInt(name, value);
        // This plain key shares only its first eight letters with a sealed name, so the byte
        // search below for the full "unlocked_level" cannot hit it.
        prefs.setString("unlocked", "plain");
        sealed.flush();
        prefs.flush();
    }
    struct stat info {};
    ASSERT_EQ(::stat(key.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode, leaving the permissions: read and write for
    // the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    // SQLite's write-ahead log can hold pages that are not yet in the main file, so a name could
    // show up in either of them.
    for (const std::string& file : {db, db + "-wal"}) {
        std::string bytes = testing::readBytes(file);
        EXPECT_EQ(bytes.find("unlocked_level"), std::string::npos) << file;
        EXPECT_EQ(bytes.find("played_level"), std::string::npos) << file;
    }

    EncryptedStore sealed(db, key);  // opened first this time
    PrefStore prefs(db);
    for (auto [name, value] : values) {
        EXPECT_TRUE(sealed.hasKey(name)) << name;
        EXPECT_EQ(sealed.getInt(name), value) << name;
    }
    EXPECT_EQ(prefs.getInt("TotalCoins"), 28672);
    EXPECT_EQ(prefs.getString("unlocked"), "plain");
    EXPECT_EQ(prefs.all().size(), 2u) << "sealed rows stay out of the plain store";
}

// Each way a stored value can stop being the one this game sealed under this
// name: it reads as absent, is reported once, and the next write mends it. A
// replaced key file hides the names too, so it is reported for the store.
TEST(EncryptedStore, AlteredValueReadsZeroAndIsReportedOnce) {
    struct Case {
        const char* name;
        // Gets the database, the key file, and the row names of
        // "unlocked_level" and "played_level".
        std::function<void(const std::string&, const std::string&, const std::string&, const std::string&)>
            alter;
        // Chooses the expected report and whether "played_level" still reads: a damaged row leaves
        // its neighbour at 58, a changed key leaves neither value readable.
        bool keyReplaced;
    };
    auto sql = [](const std::string& db, const std::string& statement) { testing::rawSql(db, statement); };
    const Case cases[] = {
        {"a byte of the box flipped",
         [&](auto& db, auto&, auto& level, auto&) {
             // SQLite's substr counts from 1, so this keeps bytes 1 and 2, swaps byte 3 and
             // appends the rest from byte 4. Byte 3 becomes 01 if it was 00 and 00 otherwise, so
             // it changes whatever it held.
             sql(db,
                 "UPDATE sealed SET box = (substr(box, 1, 2) || (CASE WHEN substr(box, 3, 1) = x'00' THEN "
                 "x'01' ELSE x'00' END) || substr(box, 4)) WHERE name_hash = '" +
                     level + "'");
         },
         false},
        {"a byte of the nonce flipped",
         [&](auto& db, auto&, auto& level, auto&) {
             sql(db,
                 "UPDATE sealed SET nonce = ((CASE WHEN substr(nonce, 1, 1) = x'00' THEN x'01' ELSE x'00' "
                 "END) || substr(nonce, 2)) WHERE name_hash = '" +
                     level + "'");
         },
         false},
        {"the box cut short",
         [&](auto& db, auto&, auto& level, auto&) {
             sql(db, "UPDATE sealed SET box = substr(box, 1, 8) WHERE name_hash = '" + level + "'");
         },
         false},
        {"another key's value copied onto its row",
         [&](auto& db, auto&, auto& level, auto& played) {
             // Nonce and box move together, so the pair still belongs together and was made with
             // the right key. Only the name it sits under is wrong, which shows that a value is
             // bound to its name.
             sql(db, "UPDATE sealed SET (nonce, box) = (SELECT nonce, box FROM sealed WHERE name_hash = '" +
                         played + "') WHERE name_hash = '" + level + "'");
         },
         false},
        {"a different key file",
         [&](auto&, auto& key, auto&, auto&) { testing::writeBytes(key, std::string(32, 'k')); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string db = dir.file("prefs.db"), key = dir.file("store.key");
        // The row a write adds, found without knowing how names are hashed.
        std::set<std::string> seen;
        // Returns the first row name not met before, or an empty string if there is none. One call
        // marks at most one row as seen, so it has to be called once after each write that adds a
        // row.
        auto newRow = [&] {
            for (auto& name : testing::rawColumn(db, "SELECT name_hash FROM sealed"))
                if (seen.insert(name).second) return name;
            return std::string();
        };
        std::string level, played;
        {
            EncryptedStore sealed(db, key);
            // Marks a row that opening the store may have added, so the next call returns the row
            // of "unlocked_level" and not that one.
            newRow();
            sealed.setInt("unlocked_level", 57);
            level = newRow();
            sealed.setInt("played_level", 58);
            played = newRow();
            ASSERT_FALSE(level.empty() || played.empty());
        }
        // Runs after the scope above has destroyed the store, so the files are changed between two
        // openings and not under a live one.
        c.alter(db, key, level, played);

        LogCapture log;
        EncryptedStore sealed(db, key);
        EXPECT_EQ(sealed.getInt("unlocked_level"), 0);
        EXPECT_FALSE(sealed.hasKey("unlocked_level"));
        // A second read after the first has already met the bad value: the warning counts below
        // must still be one.
        EXPECT_EQ(sealed.getInt("unlocked_level"), 0);
        if (c.keyReplaced) {
            EXPECT_EQ(log.count(log::Level::Warn, {key, db}), 1);
            EXPECT_EQ(sealed.getInt("played_level"), 0);
        } else {
            EXPECT_EQ(log.count(log::Level::Warn, {"unlocked_level", db}), 1);
            EXPECT_EQ(sealed.getInt("played_level"), 58) << "the other value is untouched";
        }
        // With no parts to look for, count takes in all lines of the level, so the warning matched
        // above is the only one.
        EXPECT_EQ(log.count(log::Level::Warn, {}), 1);

        sealed.setInt("unlocked_level", 60);
        EXPECT_EQ(sealed.getInt("unlocked_level"), 60);
    }
}

// The key file is the only way to the saved values: one that cannot be used
// is reported and kept as it is, and nothing is written without it.
TEST(EncryptedStore, UnusableKeyFileIsKeptAndNothingIsLost) {
    // The store makes a key file of 32 bytes; these lengths are nothing at all and one byte either
    // side of that.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"one byte short", std::string(31, 'k')},
        {"one byte long", std::string(33, 'k')},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TempFolder dir;
        const std::string db = dir.file("prefs.db"), key = dir.file("store.key");
        { EncryptedStore(db, key).setInt("unlocked_level", 57); }
        const std::string goodKey = testing::readBytes(key);
        testing::writeBytes(key, bytes);
        {
            LogCapture log;
            EncryptedStore sealed(db, key);
            EXPECT_EQ(log.count(log::Level::Error, {key}), 1);
            EXPECT_EQ(sealed.getInt("unlocked_level"), 0);
            // Two writes to the same name but one "not saved" line expected, so the report does
            // not repeat with the writes.
            sealed.setInt("unlocked_level", 2);
            sealed.setInt("unlocked_level", 3);
            EXPECT_EQ(log.count(log::Level::Error, {"unlocked_level", "not saved"}), 1);
        }
        EXPECT_EQ(testing::readBytes(key), bytes);
        testing::writeBytes(key, goodKey);
        // Reading 57, not 2 or 3, proves that neither write made under the bad key file reached
        // the saved row.
        EXPECT_EQ(EncryptedStore(db, key).getInt("unlocked_level"), 57);
    }
}

// A lost or replaced key is found, told once, and the game goes on sealing
// with the key it has from then on; the values sealed with the old key stay
// as they are, and that key put back brings them back.
TEST(EncryptedStore, ALostKeyIsToldOnceAndTheGameGoesOnWithANewOne) {
    struct Case {
        const char* name;
        std::function<void(const std::string& key)> lose;
        // A missing key file is expected as an error, a foreign but usable one as a warning.
        log::Level reported;
    };
    const Case cases[] = {
        {"the key file deleted", [](const std::string& key) { std::filesystem::remove(key); }, log::Level::Error},
        {"another key file in its place",
         [](const std::string& key) { testing::writeBytes(key, std::string(32, 'k')); }, log::Level::Warn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string db = dir.file("prefs.db"), key = dir.file("store.key");
        { EncryptedStore(db, key).setInt("unlocked_level", 24); }
        const std::string oldKey = testing::readBytes(key);
        // Sorted by the query because std::includes below needs both lists in the same ascending
        // order.
        const auto oldRows = testing::rawColumn(db, "SELECT name_hash FROM sealed ORDER BY name_hash");
        c.lose(key);
        // Throws away notices left by earlier openings in this process, so the count below covers
        // this opening alone.
        takeSaveNotices();
        {
            LogCapture log;
            EncryptedStore sealed(db, key);
            EXPECT_EQ(takeSaveNotices().size(), 1u) << "the player is told";
            EXPECT_EQ(log.count(c.reported, {key, db, "kept"}), 1);
            EXPECT_TRUE(sealed.sealing());
            EXPECT_EQ(sealed.getInt("unlocked_level"), 0);
            sealed.setInt("unlocked_level", 3);
        }
        ASSERT_TRUE(std::filesystem::exists(key));
        const std::string newKey = testing::readBytes(key);
        EXPECT_NE(newKey, oldKey);
        const auto rows = testing::rawColumn(db, "SELECT name_hash FROM sealed ORDER BY name_hash");
        // Checks for a subset and not for equality, since the write made under the new key adds a
        // row of its own.
        EXPECT_TRUE(std::includes(rows.begin(), rows.end(), oldRows.begin(), oldRows.end()))
            << "the old key's rows are kept";
        {
            // A second start with the same key file. The old key's unreadable rows are still in
            // the database, yet they must cause no further notice, warning or error.
            LogCapture log;
            EncryptedStore sealed(db, key);
            EXPECT_TRUE(takeSaveNotices().empty()) << "told once, not at every start";
            EXPECT_EQ(log.count(log::Level::Warn, {}) + log.count(log::Level::Error, {}), 0);
            EXPECT_EQ(sealed.getInt("unlocked_level"), 3) << "what was won since is saved";
        }
        // Values sealed under both keys sit side by side in one database: the old key reads 24,
        // the new one 3, and swapping the file back and forth loses neither.
        testing::writeBytes(key, oldKey);
        EXPECT_EQ(EncryptedStore(db, key).getInt("unlocked_level"), 24);
        EXPECT_TRUE(takeSaveNotices().empty());
        testing::writeBytes(key, newKey);
        EXPECT_EQ(EncryptedStore(db, key).getInt("unlocked_level"), 3);
    }
}

TEST(EncryptedStore, AKeyFileThatIsAPipeIsReportedNotWaitedOn) {
    TempFolder dir;
    const std::string db = dir.file("prefs.db"), key = dir.file("store.key");
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a store that simply opened the key would hang the test.
    ASSERT_EQ(::mkfifo(key.c_str(), 0600), 0);
    LogCapture log;
    EncryptedStore sealed(db, key);
    EXPECT_EQ(log.count(log::Level::Error, {key, "not a regular file"}), 1);
    EXPECT_EQ(sealed.getInt("unlocked_level"), 0);
}

TEST(Stores, AreEmptyUntilTheAppInstallsThem) {
    EXPECT_EQ(Stores::current().prefs, nullptr);
    EXPECT_EQ(Stores::current().encrypted, nullptr);
    TempFolder dir;
    PrefStore prefs(dir.file("prefs.db"));
    Stores::current().prefs = &prefs;
    // Two calls must give the same object, otherwise a pointer installed through one would not be
    // seen through the next.
    EXPECT_EQ(&Stores::current(), &Stores::current());
    EXPECT_EQ(Stores::current().prefs, &prefs);
    // Clears the pointer before prefs is destroyed at the end of the test. Left set, it would
    // dangle and break the null checks above on a repeated run in the same process.
    Stores::current() = {};
}

}  // namespace
}  // namespace pw
