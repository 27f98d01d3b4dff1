/*
 * Checks how level and endless-mode definitions get from JSON to records and back, and how faults
 * in them are reported. Parsing and loading both return a Loaded, which carries the value together
 * with a list of errors; the tests look at the errors before they rely on the value. Text given
 * directly covers defaults, round trips and the collecting of several errors, while files in a
 * temporary folder cover what can go wrong on disk. Field paths such as
 * `_WheelProprties[0].WheelSpeed` are compared exactly, because they lead an author to the faulty
 * entry.
 */
#include "CoreFixtures.h"
#include "game/core/DefinitionFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using coretest::TempFolder;

TEST(DefinitionFiles, LevelsAreFoundByTheirAssetPath) {
    EXPECT_EQ(levelAssetPath(7), "Levels/Level7");
    // The asset path keeps its capital "Levels", while the folder on disk is lower case, which
    // matters on a file system that tells the two apart.
    EXPECT_EQ(definitionFile("/a", levelAssetPath(7)), "/a/levels/Level7.json");
    EXPECT_EQ(definitionFile("/a", kEndlessAssetPath), "/a/levels/InfiniteModeData.json");
}

TEST(DefinitionFiles, MissingFieldsTakeTheRecordDefaults) {
    // The text is passed in directly, so "x.json" needs no file behind it.
    const Loaded<LevelData> loaded =
        parseLevelData(R"({"_WheelProprties": [{}, {"CurrentWheelId": 2}]})", "x.json");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    ASSERT_EQ(loaded.value._WheelProprties.size(), 2u);
    EXPECT_FALSE(loaded.value.IsWheelStacked);
    const WheelProprties& w = loaded.value._WheelProprties[0];
    // An empty record must equal a freshly made one in all that its equality compares, so the
    // defaults live in the struct and the parser adds none of its own.
    EXPECT_EQ(w, WheelProprties{});
    // Range fields default to the text "0" and not to an empty string, so there is a number in
    // them to read.
    EXPECT_EQ(w.StayIdleRangeTime, "0");
    EXPECT_EQ(w._InnerObstacles.ObstacleSpeedRange, "0");
    EXPECT_EQ(w._SkullWheel.WaitingTimeToClose, "0");
    EXPECT_EQ(loaded.value._WheelProprties[1].CurrentWheelId, 2);
}

TEST(DefinitionFiles, WhatIsWrittenReadsBackTheSame) {
    LevelData level;
    level.IsWheelStacked = true;
    WheelProprties w;
    w.CurrentWheelId = 3;
    w.WheelSpeed = 47.5f;
    w.RepeatingtimeToChangeDirection = 3.3f;
    w.StayIdleRangeTime = "4-6";
    w.Colours = {{0.94f, 0.3f, 0.3f, 1}, {0.24f, 0.52f, 0.96f, 1}};
    w.PinHitCount = 5;
    w._InnerObstacles.Obstacleid = 2;
    w._InnerObstacles._totalNumberofObs = 3;
    w._InnerObstacles.SpaceAmongObs = 120;
    w._InnerObstacles.ObstacleSpeedRange = "20-45";
    w._OuterObstacles.WaitingTime = "1.5";
    w.PrePinsCount = 2;
    w._SkullWheel.RandomTimeInterval = "1-2";
    // The untouched second wheel takes the defaults through the same round trip as the filled one.
    level._WheelProprties = {w, WheelProprties{}};

    const std::string text = definitionText(toJson(level));
    // As a double, 3.3f is about 3.29999995. The writer must give the short form "3.3", which
    // keeps the files readable and still reads back as the same float.
    EXPECT_NE(text.find("\"RepeatingtimeToChangeDirection\": 3.3,"), std::string::npos) << text;
    const Loaded<LevelData> back = parseLevelData(text, "x.json");
    ASSERT_TRUE(back.ok()) << back.message();
    // Exact equality, floats included: a value that lost a digit in the text would fail here.
    EXPECT_EQ(back.value, level);

    InfinteModeData endless;
    endless._InfinteModeLevels = {{30, 0, "0"}, {42, 5.6f, "1-2"}};
    const Loaded<InfinteModeData> endlessBack =
        parseInfinteModeData(definitionText(toJson(endless)), "e.json");
    ASSERT_TRUE(endlessBack.ok()) << endlessBack.message();
    EXPECT_EQ(endlessBack.value, endless);
}

// One faulty definition and its report. `field` must match in full, while `expected` and `found`
// are fragments looked for in the longer wording.
struct BrokenCase {
    const char* what;
    const char* text;  // nullptr: no file at all
    const char* field;
    const char* expected;
    const char* found;
};

TEST(DefinitionFiles, ABrokenLevelFileNamesTheFileTheFieldAndWhatWasWrong) {
    std::string manyWheels = R"({"_WheelProprties": [{})";
    // The text starts with one wheel and the loop adds 32, which makes 33, one more than the 32
    // allowed.
    for (int i = 1; i < 33; ++i) manyWheels += ", {}";
    manyWheels += "]}";
    // The faults are caught at different depths. 1e400 does not fit a double, so the JSON parser
    // refuses the text and no field can be named; 1e300 parses, but does not fit a float, so the
    // error names WheelSpeed. In "20-4O" the last character is a letter, and the message quotes
    // just that piece.
    const BrokenCase cases[] = {
        {"missing file", nullptr, "", "a definition file", "no readable file"},
        {"broken JSON", R"({"_WheelProprties": [)", "", "JSON text", "parse error"},
        {"no wheel list", R"({"IsWheelStacked": true})", "_WheelProprties",
         "a list of WheelProprties records", "nothing"},
        {"wrong type", R"({"_WheelProprties": [{"WheelSpeed": "fast"}]})", "_WheelProprties[0].WheelSpeed",
         "a number", "text \"fast\""},
        {"fraction for a whole number", R"({"_WheelProprties": [{"CurrentWheelId": 1.5}]})",
         "_WheelProprties[0].CurrentWheelId", "a whole number", "the number 1.5"},
        {"negative count", R"({"_WheelProprties": [{}, {"_OuterObstacles": {"_totalNumberofObs": -3}}]})",
         "_WheelProprties[1]._OuterObstacles._totalNumberofObs", "a whole number of 0 or more",
         "the negative count -3"},
        {"range piece not a number",
         R"({"_WheelProprties": [{"_InnerObstacles": {"ObstacleSpeedRange": "20-4O"}}]})",
         "_WheelProprties[0]._InnerObstacles.ObstacleSpeedRange", "a range string of numbers joined by \"-\"",
         "piece \"4O\" is not a number"},
        {"range given as a number", R"({"_WheelProprties": [{"StayIdleRangeTime": 3}]})",
         "_WheelProprties[0].StayIdleRangeTime", "a range string", "the whole number 3"},
        {"misspelt field", R"({"_WheelProprties": [{"PrePinCount": 2}]})", "_WheelProprties[0].PrePinCount",
         "one of the fields of WheelProprties", "unknown field \"PrePinCount\""},
        {"colour out of range", R"({"_WheelProprties": [{"Colours": [{"r": 1, "g": 2, "b": 0}]}]})",
         "_WheelProprties[0].Colours[0].g", "a number from 0 to 1", "the whole number 2"},
        {"number beyond a double", R"({"_WheelProprties": [{"WheelSpeed": 1e400}]})", "", "JSON text",
         "number overflow"},
        {"number beyond a float", R"({"_WheelProprties": [{"WheelSpeed": 1e300}]})",
         "_WheelProprties[0].WheelSpeed", "a number that fits a float", "1e+300"},
        {"obstacles without bound", R"({"_WheelProprties": [{"_InnerObstacles": {"_totalNumberofObs": 2000000000}}]})",
         "_WheelProprties[0]._InnerObstacles._totalNumberofObs", "a whole number from 0 to 36",
         "the count 2000000000"},
        {"hit count without bound", R"({"_WheelProprties": [{"PinHitCount": 99999}]})",
         "_WheelProprties[0].PinHitCount", "a whole number up to 1000", "the count 99999"},
        {"too many wheels", manyWheels.c_str(), "_WheelProprties", "a list of at most 32", "33 entries"},
    };
    for (const BrokenCase& c : cases) {
        // A new folder for each case, so that no file of an earlier case is there when the missing
        // file is tried.
        TempFolder dir;
        const std::string file = dir.file("levels/Level7.json");
        if (c.text) coretest::writeFile(file, c.text);

        const Loaded<LevelData> loaded = loadLevelData(file);
        // One fault must give exactly one error, with no follow-on complaints. The check stops the
        // test on failure because errors[0] is read next.
        ASSERT_EQ(loaded.errors.size(), 1u) << c.what << "\n" << loaded.message();
        const DefinitionError& e = loaded.errors[0];
        EXPECT_EQ(e.file, file) << c.what;
        EXPECT_EQ(e.field, c.field) << c.what;
        EXPECT_NE(e.expected.find(c.expected), std::string::npos) << c.what << ": " << e.expected;
        EXPECT_NE(e.found.find(c.found), std::string::npos) << c.what << ": " << e.found;
        // The one-line message has to stand on its own, so it must carry both the file and the
        // field.
        const std::string line = e.message();
        EXPECT_NE(line.find(file), std::string::npos) << line;
        EXPECT_NE(line.find(c.field), std::string::npos) << line;
    }
}

// A level "file" that is a folder or a pipe is reported at once; the pipe
// would otherwise hang the game, the bot and the checker.
TEST(DefinitionFiles, ADefinitionThatIsNotAFileIsReported) {
    TempFolder dir;
    // Creates a folder under the level's file name, and with it the `levels` folder that mkfifo
    // needs on the next line.
    std::filesystem::create_directories(dir.file("levels/Level1.json"));
    // Opening a pipe for reading normally blocks until someone opens it for writing, and no one
    // does here, so the loader must find out what it is before reading.
    ASSERT_EQ(::mkfifo(dir.file("levels/Level2.json").c_str(), 0600), 0);
    const std::pair<int, const char*> cases[] = {{1, "is a folder"}, {2, "is a pipe"}};
    for (const auto& [level, problem] : cases) {
        const std::string file = definitionFile(dir.path(), levelAssetPath(level));
        const Loaded<LevelData> loaded = loadLevelData(file);
        ASSERT_EQ(loaded.errors.size(), 1u);
        EXPECT_NE(loaded.errors[0].message().find(file), std::string::npos);
        EXPECT_NE(loaded.errors[0].found.find(problem), std::string::npos) << loaded.errors[0].found;
    }
}

TEST(DefinitionFiles, EveryProblemInAFileIsReported) {
    const Loaded<InfinteModeData> loaded = parseInfinteModeData(
        R"({"_InfinteModeLevels": [{"WheelSpeed": true}, 4, {"StayIdleRangeTime": "a-b"}]})", "e.json");
    // Parsing goes on after a bad entry, so one run shows an author all three faults, in the order
    // of the list.
    ASSERT_EQ(loaded.errors.size(), 3u) << loaded.message();
    EXPECT_EQ(loaded.errors[0].field, "_InfinteModeLevels[0].WheelSpeed");
    // The entry is the number 4 where a record belongs, so the path ends at the index, with no
    // field name after it.
    EXPECT_EQ(loaded.errors[1].field, "_InfinteModeLevels[1]");
    EXPECT_EQ(loaded.errors[2].field, "_InfinteModeLevels[2].StayIdleRangeTime");
}

}  // namespace
