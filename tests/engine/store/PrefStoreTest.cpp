/*
 * Checks what the plain store gives back after reopening, after outside edits and after damage to
 * its file. Tests write through the store, close it by leaving a scope, alter the file with raw
 * SQL or raw bytes, then open it again under a log capture. The expected answer grows with the
 * damage: a wrong value reads as a default, a wrong table is set aside inside the database, and a
 * bad file is moved aside with readable rows carried over where possible. Several tests share the
 * file with the sealed store, because a repair must serve both.
 */
#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"

#include "StoreFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <limits>
#include <map>
#include <random>

namespace pw {
namespace {

using testing::LogCapture;
using testing::TempFolder;

TEST(PrefStore, ValuesSurviveReopening) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    // Keyed by a map so that the expected contents are ordered and free of duplicates, as the
    // listing should be. The text with a zero byte is built with an explicit length of 3, since a
    // bare literal would end at "a".
    const std::map<std::string, PrefStore::Value> written = {
        {"TotalCoins", int32_t(28672)},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"zero", int32_t(0)},
        {"UnlockedPin12", int32_t(1)},
        {"PaintingFrames/Painting2Part3", int32_t(-1)},
        {"ServereventStartTime", std::string("5249407386918751232")},
        {"empty", std::string()},
        {"utf8", std::string("pinwheel \xe2\x9c\x93 \xc3\xa9")},
        {"nul inside", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
        {"retyped", std::string("now text")},
    };
    {
        PrefStore store(path);
        store.setInt("retyped", 5);  // a later write of the other type replaces it
        // Replaced by 28672 in the loop below, so the reopened store has to hold the later value
        // and list the key once.
        store.setInt("TotalCoins", 1);
        for (const auto& [key, value] : written) {
            // get_if gives null when the variant holds text, so the stored type picks the setter
            // here and the getter after reopening.
            if (auto* i = std::get_if<int32_t>(&value))
                store.setInt(key, *i);
            else
                store.setString(key, std::get<std::string>(value));
        }
    }
    // Nothing called flush on the first store, so destroying it has to be enough to keep the
    // values.
    PrefStore store(path);
    for (const auto& [key, value] : written) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store.hasKey(key));
        if (auto* i = std::get_if<int32_t>(&value))
            EXPECT_EQ(store.getInt(key), *i);
        else
            EXPECT_EQ(store.getString(key), std::get<std::string>(value));
    }
    auto all = store.all();
    using Map = std::map<std::string, PrefStore::Value>;
    // Building a map sorts the entries and drops repeated keys, so this comparison alone would
    // miss both faults. The sort check and the size check after it cover them.
    EXPECT_EQ(Map(all.begin(), all.end()), written);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.first < b.first; }));
    EXPECT_EQ(all.size(), written.size());
}

// Whatever a key holds, a read of the other type, or of a value no setter
// could have written, gives the absent default of the type asked for.
TEST(PrefStore, AbsentMismatchedAndMalformedValuesReadTheDefault) {
    struct Case {
        const char* name;
        const char* sqlValue;  // stored behind the store's back; null: written by the store below
        int32_t expectInt;
        const char* expectText;
    };
    // 4294967297 is 2^32 + 1: cut down to 32 bits it would read as 1, so the expected 0 shows an
    // out-of-range number is refused. In the same way 1.5 must not be rounded to 1, and digits
    // stored as text must not be turned into a number.
    const Case cases[] = {
        {"absent", nullptr, 0, ""},
        {"int", nullptr, 42, ""},
        {"text", nullptr, 0, "42"},
        {"raw text of digits", "'17'", 0, "17"},
        {"beyond 32 bits", "4294967297", 0, ""},
        {"real", "1.5", 0, ""},
        {"blob", "x'00ff'", 0, ""},
        {"null", "NULL", 0, ""},
    };
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    {
        PrefStore store(path);
        store.setInt("int", 42);
        store.setString("text", "42");
    }
    // The rows go in while no store is open, so the store below meets them when it opens the file.
    for (const Case& c : cases)
        if (c.sqlValue)
            testing::rawSql(path, std::string("INSERT INTO prefs(key, value) VALUES('") + c.name + "', " +
                                      c.sqlValue + ")");
    PrefStore store(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store.getInt(c.name), c.expectInt);
        EXPECT_EQ(store.getString(c.name), c.expectText);
    }
    EXPECT_FALSE(store.hasKey("absent"));
    // Listing skips what it cannot type rather than inventing a value.
    auto all = store.all();
    std::vector<std::string> keys;
    for (auto& [key, value] : all) keys.push_back(key);
    // In key order. The number beyond 32 bits, the real, the blob and the null have rows in the
    // table but are left out of the list.
    EXPECT_THAT(keys, ::testing::ElementsAre("int", "raw text of digits", "text"));
}

// Builds a genuine database and returns its bytes, read only after the store has been closed. 400
// values of 200 bytes make at least 80,000 bytes, enough to spread over many pages.
std::string realDatabase(const TempFolder& dir) {
    const std::string path = dir.file("fixture.db");
    {
        PrefStore store(path);
        for (int i = 0; i < 400; ++i)
            store.setString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
        store.flush();
    }
    return testing::readBytes(path);
}

TEST(PrefStore, CorruptFileIsMovedAsideAndReplaced) {
    TempFolder fixtures;
    const std::string real = realDatabase(fixtures);
    // Requires more than 65,536 bytes, so that cutting the file in half below really removes whole
    // pages of data.
    ASSERT_GT(real.size(), 16u * 4096);
    std::string noise(8192, '\0');
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (char& ch : noise) ch = char(rng());
    // An SQLite file starts with a 100-byte header. Keeping it makes the file look like a database
    // at first sight while what follows is noise.
    std::string sqliteHeaderThenNoise = real.substr(0, 100) + noise;

    struct Case {
        const char* name;
        std::string bytes;
        // False for the empty file only: SQLite takes a file of zero bytes as a new database, so
        // it is used in place and merely warned about.
        bool corrupt;
    };
    const Case cases[] = {
        {"random bytes", noise, true},
        {"text file", "TotalCoins=28672\nSoundEnabled=1\n", true},
        {"database cut in half", real.substr(0, real.size() / 2), true},
        {"database cut inside its first page", real.substr(0, 1000), true},
        {"database header over noise", sqliteHeaderThenNoise, true},
        {"empty file, a database with nothing in it yet", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.file("prefs.db");
        testing::writeBytes(path, c.bytes);
        LogCapture log;
        {
            PrefStore store(path);
            EXPECT_EQ(store.getInt("TotalCoins"), 0);
            // "key1" held 200 letters in the database the cut files come from. The empty text
            // expected here means those files are replaced and not read in part.
            EXPECT_EQ(store.getString("key1"), "");
            store.setInt("TotalCoins", 99);
            EXPECT_EQ(store.getInt("TotalCoins"), 99);
        }
        EXPECT_EQ(PrefStore(path).getInt("TotalCoins"), 99);

        auto moved = dir.filesStartingWith("prefs.db.corrupt-");
        if (c.corrupt) {
            // Stops the test unless there is exactly one file, because moved[0] is used right
            // after.
            ASSERT_EQ(moved.size(), 1u) << ::testing::PrintToString(moved);
            EXPECT_EQ(testing::readBytes(dir.file(moved[0])), c.bytes) << "the bad file is kept as it was";
            EXPECT_EQ(log.count(log::Level::Warn, {path, moved[0]}), 1);
        } else {
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(log.count(log::Level::Warn, {path, "empty (0 bytes)"}), 1);
        }
    }
}

// A table of another shape (an outside edit) is kept in the file under
// another name and a new one started; the other store's table is untouched.
TEST(PrefStore, ATableOfAnotherShapeIsSetAsideInsideTheFile) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db"), key = dir.file("store.key");
    {
        PrefStore prefs(path);
        EncryptedStore(path, key).setInt("unlocked_level", 57);
        prefs.setInt("TotalCoins", 9);
    }
    // The table keeps its name but has other columns, so looking for the name alone would not
    // reveal the change.
    testing::rawSql(path,
                    "DROP TABLE prefs; CREATE TABLE prefs(name, amount); INSERT INTO prefs VALUES('TotalCoins', 5)");
    LogCapture log;
    PrefStore store(path);
    EncryptedStore sealed(path, key);
    EXPECT_EQ(store.getInt("TotalCoins"), 0);
    store.setInt("TotalCoins", 3);
    EXPECT_EQ(store.getInt("TotalCoins"), 3);
    EXPECT_EQ(sealed.getInt("unlocked_level"), 57);
    // The file itself must stay in place: moving it would take the sealed store's sound table
    // along.
    EXPECT_TRUE(dir.filesStartingWith("prefs.db.corrupt-").empty());
    const auto aside =
        testing::rawColumn(path, "SELECT name FROM sqlite_schema WHERE name LIKE 'prefs_unusable_%'");
    ASSERT_EQ(aside.size(), 1u);
    // The outside edit's 5 survives in the renamed table while the new one holds 3.
    EXPECT_THAT(testing::rawColumn(path, "SELECT amount FROM " + aside[0]), ::testing::ElementsAre("5"));
    EXPECT_EQ(log.count(log::Level::Warn, {path, aside[0]}), 1);
}

// Damage confined to one part of the file loses that part only: every row
// that can still be read is kept, in a new file that takes the old one's
// name, and the damaged file is kept beside it. The player is told once.
TEST(PrefStore, DamageKeepsEveryRowThatCanStillBeRead) {
    struct Case {
        const char* what;
        // Which page to damage, given the database.
        std::function<int(const std::string&)> page;
        // Also acts as a flag: 400 means the plain table must come through whole, and only then is
        // TotalCoins checked, as its row could have been on the damaged page.
        int plainRowsAtLeast;
        bool sealedKept;
    };
    const Case cases[] = {
        {"the sealed table's page",
         [](const std::string& db) {
             return testing::rawNumber(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'sealed'");
         },
         400, false},
        {"a page in the middle of the plain table",
         [](const std::string& db) {
             const int pages = testing::rawNumber(db, "PRAGMA page_count");
             const int sealed =
                 testing::rawNumber(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'sealed'");
             const int prefs = testing::rawNumber(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'prefs'");
             // Starts at the middle page and steps past the root page of either table, since a
             // table is reached through its root and damage there would cost far more than some
             // rows. With 30 pages it begins at 15, and takes 16 if 15 is a root.
             int page = pages / 2;
             while (page == sealed || page == prefs) ++page;
             return page;
         },
         300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir.file("prefs.db"), key = dir.file("store.key");
        {
            PrefStore prefs(path);
            EncryptedStore sealed(path, key);
            sealed.setInt("unlocked_level", 24);
            // The text can be worked out from the number, so it can be checked later without a
            // copy: key27 gets 'b', as 27 % 26 is 1.
            for (int i = 0; i < 400; ++i)
                prefs.setString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
            prefs.setInt("TotalCoins", 5000);
            prefs.flush();
        }
        const std::string before = testing::readBytes(path);
        // The page is chosen by queries that finish before the damage is done, so they run on the
        // intact file.
        testing::damagePage(path, c.page(path));
        const std::string damaged = testing::readBytes(path);
        // A failed assertion inside damagePage leaves only that helper. This check ends the test
        // if the file did not change.
        ASSERT_NE(before, damaged);

        LogCapture log;
        PrefStore prefs(path);
        EncryptedStore sealed(path, key);
        int kept = 0;
        // Adds 1 only for an exact match, so a row that came back with altered text does not count
        // as kept.
        for (int i = 0; i < 400; ++i)
            kept += prefs.getString("key" + std::to_string(i)) == std::string(200, char('a' + i % 26));
        EXPECT_GE(kept, c.plainRowsAtLeast);
        EXPECT_LT(kept, 401);
        EXPECT_EQ(sealed.getInt("unlocked_level"), c.sealedKept ? 24 : 0);
        if (c.plainRowsAtLeast == 400) {
            EXPECT_EQ(prefs.getInt("TotalCoins"), 5000);
        }

        const auto moved = dir.filesStartingWith("prefs.db.corrupt-");
        ASSERT_EQ(moved.size(), 1u) << ::testing::PrintToString(moved);
        EXPECT_EQ(testing::readBytes(dir.file(moved[0])), damaged) << "the damaged file is kept as it was";
        EXPECT_EQ(log.count(log::Level::Warn, {"Your saved game was damaged", moved[0]}), 1);
        // Two stores open the damaged file, but the repair is reported once for both.
        EXPECT_EQ(log.count(log::Level::Warn, {}), 1);
        // The new file is sound and takes writes, for both stores at once.
        prefs.setInt("TotalCoins", 5001);
        sealed.setInt("played_level", 25);
        // The check runs on the file after both stores have written to it since the repair.
        EXPECT_THAT(testing::rawColumn(path, "PRAGMA integrity_check"), ::testing::ElementsAre("ok"));
    }
}

TEST(PrefStore, UnreachableFileIsLeftAloneAndTheRunGoesOnInMemory) {
    TempFolder dir;
    const std::string path = dir.file("taken");
    // SQLite cannot open a folder as a database. It is not a damaged file either, so it must not
    // be renamed as one.
    std::filesystem::create_directory(path);  // a folder where the database should be
    LogCapture log;
    PrefStore store(path);
    store.setInt("TotalCoins", 12);
    EXPECT_EQ(store.getInt("TotalCoins"), 12);
    store.flush();
    // Counted after a write and a flush, so a message repeated by either of them would show up
    // here.
    EXPECT_EQ(log.count(log::Level::Error, {path, "nothing is saved"}), 1);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(dir.filesStartingWith("taken.corrupt").empty());
}

}  // namespace
}  // namespace pw
