#include "engine/store/PrefStore.h"

#include "StoreFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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
        store.setInt("TotalCoins", 1);
        for (const auto& [key, value] : written) {
            if (auto* i = std::get_if<int32_t>(&value))
                store.setInt(key, *i);
            else
                store.setString(key, std::get<std::string>(value));
        }
    }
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
    EXPECT_THAT(keys, ::testing::ElementsAre("int", "raw text of digits", "text"));
}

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
    ASSERT_GT(real.size(), 16u * 4096);
    std::string noise(8192, '\0');
    std::mt19937 rng(7);
    for (char& ch : noise) ch = char(rng());
    std::string sqliteHeaderThenNoise = real.substr(0, 100) + noise;

    struct Case {
        const char* name;
        std::string bytes;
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
            EXPECT_EQ(store.getString("key1"), "");
            store.setInt("TotalCoins", 99);
            EXPECT_EQ(store.getInt("TotalCoins"), 99);
        }
        EXPECT_EQ(PrefStore(path).getInt("TotalCoins"), 99);

        auto moved = dir.filesStartingWith("prefs.db.corrupt-");
        if (c.corrupt) {
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_EQ(testing::readBytes(dir.file(moved[0])), c.bytes) << "the bad file is kept as it was";
            EXPECT_EQ(log.count(log::Level::Warn, {path, moved[0]}), 1);
        } else {
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(log.count(log::Level::Warn, {}), 0);
        }
    }
}

// A file the store can open but whose table is not its own is set aside too,
// never written over or read as preferences.
TEST(PrefStore, DatabaseWithAnotherShapeOfTableIsMovedAside) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    testing::rawSql(path, "CREATE TABLE prefs(name, amount); INSERT INTO prefs VALUES('TotalCoins', 5)");
    LogCapture log;
    PrefStore store(path);
    EXPECT_EQ(store.getInt("TotalCoins"), 0);
    store.setInt("TotalCoins", 3);
    EXPECT_EQ(store.getInt("TotalCoins"), 3);
    auto moved = dir.filesStartingWith("prefs.db.corrupt-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_THAT(testing::rawColumn(dir.file(moved[0]), "SELECT amount FROM prefs"),
                ::testing::ElementsAre("5"));
    EXPECT_EQ(log.count(log::Level::Warn, {path}), 1);
}

TEST(PrefStore, UnreachableFileIsLeftAloneAndTheRunGoesOnInMemory) {
    TempFolder dir;
    const std::string path = dir.file("taken");
    std::filesystem::create_directory(path);  // a folder where the database should be
    LogCapture log;
    PrefStore store(path);
    store.setInt("TotalCoins", 12);
    EXPECT_EQ(store.getInt("TotalCoins"), 12);
    store.flush();
    EXPECT_EQ(log.count(log::Level::Error, {path, "nothing is saved"}), 1);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(dir.filesStartingWith("taken.corrupt").empty());
}

}  // namespace
}  // namespace pw
