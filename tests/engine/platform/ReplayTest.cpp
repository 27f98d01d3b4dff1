// Replays: what a recorder writes reads back as the same input, frame for
// frame; a damaged replay or one of another version is refused with its line.

#include "engine/platform/Replay.h"

#include <gtest/gtest.h>

#include <string>

namespace pw {
namespace {

constexpr const char* kHead =
    "pinwheel-replay 1\n"
    "version 1.2.3\n"
    "start {\"seed\":7,\"scene\":\"Board\",\"window-size\":[720,1280],\"network\":\"offline\","
    "\"prefs\":{\"Coins\":5,\"Name\":\"Ada Lovelace\"},\"encrypted\":{\"unlocked_level\":3}}\n";

// Turns the outcome of a parse into text. "(no error)" contains none of the expected messages, so
// a replay accepted by mistake fails its case; an exception of another type is not caught and
// fails the whole test.
std::string parseError(const std::string& text, const char* version = "1.2.3") {
    try {
        parseReplay(text, "run.replay", version);
    } catch (const ReplayError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ReplayParse, ADamagedReplayIsRefusedWithItsLine) {
    struct Case {
        std::string text;
        const char* message;
    };
    const std::string head = kHead;
    // A head whose start line has `field` in place of its seed.
    auto startWith = [](const std::string& field) {
        // `field` supplies the window size as well as the seed. The rest is well formed, down to
        // the end line, so only the values in `field` can be refused.
        return "pinwheel-replay 1\nversion 1.2.3\nstart {" + field +
               ",\"scene\":\"Board\",\"network\":\"offline\",\"prefs\":{},\"encrypted\":{}}\nend 1\n";
    };
    // The top of the range is 2^32 - 1, and the cases try 4294967296, one above it.
    const char* const kSeedRange = "line 3: the seed is not a whole number from 0 to 4294967295";
    const char* const kSizeRange = "line 3: the window size must be two whole numbers from 1 to 16384";
    const Case cases[] = {
        {"", "run.replay line 1: the replay ends before its start line"},
        {"a recipe\n", "line 1: not a pinwheel replay"},
        {"pinwheel-replay 1\nversion 1.2.2\n", "line 2: recorded by pinwheel 1.2.2, and this is pinwheel 1.2.3"},
        {"pinwheel-replay 1\nversion 1.2.3\nstart {\"seed\":7}\n", "line 3: the start lacks a field"},
        {"pinwheel-replay 1\nversion 1.2.3\nstart {nope\n", "line 3: the start is not valid JSON"},
        {head + "0 press 1 2\n4 release 1 2\n", "line 6: the replay has no end line (it was cut short)"},
        {head + "5 press 1 2\n4 release 1 2\nend 9\n", "line 5: frame 4 comes after frame 5"},
        {head + "5 jump 1 2\nend 9\n", "line 4: unknown event \"jump\""},
        {head + "5 press 1\nend 9\n", "line 4: expected \"FRAME press X Y\""},
        {head + "5 press one 2\nend 9\n", "line 4: X \"one\" is not a number"},
        {head + "x press 1 2\nend 9\n", "line 4: the frame \"x\" is not a number"},
        {head + "5 key enter\nend 9\n", "line 4: the key must be 0-9 or back"},
        {head + "5 step nan\nend 9\n", "line 4: the step \"nan\" is not a number"},
        {head + "5 press 1 2\nend 5\n", "line 5: the run ends after 5 frames, before its last event"},
        {head + "end 9\n3 press 1 2\n", "line 5: something follows the end line"},
        {head + "\nend 9\n", "line 4: an empty line"},
        {head + "   \nend 9\n", "line 4: an empty line"},
        {startWith("\"seed\":1e20,\"window-size\":[720,1280]"), kSeedRange},
        {startWith("\"seed\":-1,\"window-size\":[720,1280]"), kSeedRange},
        {startWith("\"seed\":4294967296,\"window-size\":[720,1280]"), kSeedRange},
        {startWith("\"seed\":7,\"window-size\":[720.5,1280]"), kSizeRange},
        {startWith("\"seed\":7,\"window-size\":[1e92,1280]"), kSizeRange},
        {startWith("\"seed\":7,\"window-size\":[720,0]"), kSizeRange},
        {"pinwheel-replay 1\nversion 1.2.3\nstart {\"seed\":7,\"scene\":\"Board\",\"window-size\":[720,1280],"
         "\"network\":\"offline\",\"prefs\":{},\"encrypted\":{\"coins\":18446744073709551615}}\nend 1\n",
         "line 3: encrypted \"coins\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NE(parseError(c.text).find(c.message), std::string::npos) << parseError(c.text);
    }
}

// A recorder fed the input a frame holds writes a replay that feeds the same
// input back (the player side is checked end to end in tests/e2e).
TEST(ReplayRecord, WhatIsRecordedReadsBack) {
    ReplayStart start;
    start.seed = 99;
    start.scene = "Board";
    start.network = NetworkMode::Offline;
    // The quotes and the line break must be escaped when written: the format is read line by line,
    // and a bare line break would split the start line.
    start.prefs = {{"Coins", 5}, {"Name", "Ada \"the\" first\nline two"}};
    start.encrypted = {{"unlocked_level", 3}};
    ReplayRecorder recorder(start, "1.2.3");

    Input input;
    input.setScreenSize({720, 1280});
    // Only the screen size is new here, so frame 0 leaves a single Size event. A step of 1/60 s
    // leaves no Step event.
    recorder.frame(0, input, 1.f / 60.f);
    input.press({100.5f, 200.25f});
    recorder.frame(1, input, 1.f / 60.f);
    input.endFrame();
    input.move({101, 201});
    // Reported before frame 2 is recorded, so the Scene event comes ahead of that frame's Step and
    // Move.
    recorder.sceneLoaded(2, "Next Scene");
    recorder.frame(2, input, 0.0171f);
    input.endFrame();
    // The recorder sees the Input only after both calls, when its pointer is already at the new
    // press, so the release is expected at (300, 400) and not at (102, 202).
    input.release({102, 202});
    input.press({300, 400});  // let go and pressed again within one frame
    input.key(Key::Back);
    recorder.frame(3, input, 1.f / 60.f);
    recorder.buttonPressed(4, "Play");
    // The last event is at frame 4, so 5 is the smallest frame count the parser accepts here.
    const Replay r = parseReplay(recorder.finish(5), "r", "1.2.3");

    EXPECT_EQ(r.start.seed, 99u);
    EXPECT_EQ(r.start.scene, "Board");
    EXPECT_EQ(r.start.network, NetworkMode::Offline);
    EXPECT_EQ(r.start.prefs, start.prefs);
    EXPECT_EQ(r.start.encrypted, start.encrypted);
    EXPECT_EQ(r.frames, 5);
    using K = ReplayEvent::Kind;
    struct Want {
        long frame;
        K kind;
        glm::vec2 point;
        std::string text;
    };
    // Fields that a kind does not use are expected to be zero or empty. The step length and the
    // key have no column here and are checked by index after the loop.
    const Want want[] = {
        {0, K::Size, {720, 1280}, ""},    {1, K::Press, {100.5f, 200.25f}, ""}, {2, K::Scene, {0, 0}, "Next Scene"},
        {2, K::Step, {0, 0}, ""},         {2, K::Move, {101, 201}, ""},         {3, K::Release, {300, 400}, ""},
        {3, K::Press, {300, 400}, ""},    {3, K::Key, {0, 0}, ""},              {4, K::Button, {0, 0}, "Play"},
    };
    // Stops the test on a wrong count, because the loop and the indexed checks after it would read
    // past the end.
    ASSERT_EQ(r.events.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.events[i].frame, want[i].frame);
        EXPECT_EQ(r.events[i].kind, want[i].kind);
        EXPECT_EQ(r.events[i].point, want[i].point);
        EXPECT_EQ(r.events[i].text, want[i].text);
    }
    EXPECT_EQ(r.events[3].step, 0.0171f) << "a step reads back to the same float";
    EXPECT_EQ(r.events[7].key, Key::Back);
}

}  // namespace
}  // namespace pw
