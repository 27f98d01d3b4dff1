// Automation scripts: every malformed line is caught before anything runs,
// with its line number, and each step drives the frame loop as described.

#include "engine/object/World.h"
#include "engine/platform/Script.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pw {
namespace {

namespace fs = std::filesystem;

// Without a `scenes` check any scene name passes. "(no error)" contains neither the line number
// nor a message, so a script accepted by mistake fails its case.
std::string parseError(const std::string& text, const std::function<bool(const std::string&)>& scenes = {}) {
    try {
        parseScript(text, "run.txt", scenes);
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ScriptParse, AMalformedLineIsReportedWithItsLineNumber) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Negative, infinite and NaN values get the same message as words, though a plain float
    // conversion would take them. Step names are case-sensitive, so "Frames" is unknown.
    const Case cases[] = {
        {"jump 3", "unknown step \"jump\""},
        {"frames", "expected \"frames N\""},
        {"frames 2 3", "expected \"frames N\""},
        {"frames -1", "the frame count must be a whole number"},
        {"frames 1.5", "the frame count must be a whole number"},
        {"frames ten", "the frame count must be a whole number"},
        {"seconds", "expected \"seconds S\""},
        {"seconds soon", "the seconds must be a number"},
        {"seconds -2", "the seconds must be a number"},
        {"seconds inf", "the seconds must be a number"},
        {"seconds nan", "the seconds must be a number"},
        {"tap 10", "expected \"tap X Y\""},
        {"tap x 5", "X must be a number"},
        {"tap 5 -1", "Y must be a number"},
        {"key", "expected \"key K\""},
        {"key 12", "the key must be 0-9 or back"},
        {"key escape", "the key must be 0-9 or back"},
        {"press", "expected \"press NAME\""},
        {"scene", "expected \"scene NAME\""},
        {"scene Nowhere", "unknown scene \"Nowhere\""},
        {"dump", "expected \"dump PATH\""},
        {"Frames 3", "unknown step \"Frames\""},
    };
    // Makes "Nowhere" an unknown scene, which the parser can only report when it is given such a
    // check.
    auto scenes = [](const std::string& name) { return name == "Menu"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Comments and blank lines count as lines; the bad one is line 5,
        // with good lines on both sides.
        const std::string text =
            "# warm up\nframes 2\n\n   # tap the middle\n" + std::string(c.line) + "\nframes 1\n";
        const std::string error = parseError(text, scenes);
        EXPECT_NE(error.find("run.txt line 5"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ScriptParse, ReadsEveryStep) {
    // The input mixes in what the parser must tolerate: a Windows line ending after "frames 3",
    // spaces around the tap, and spaces inside a button name and a path, which run to the end of
    // their line.
    const Script s = parseScript(
        "frames 3\r\nseconds 0.5\n  tap 360 12.5  \nkey 7\nkey back\npress Play Button\nscene Menu\ndump "
        "out/a b.json\n",
        "ok.txt");
    ASSERT_EQ(s.steps.size(), 8u);
    using K = ScriptStep::Kind;
    EXPECT_EQ(s.steps[0].kind, K::Frames);
    EXPECT_EQ(s.steps[0].frames, 3);
    EXPECT_EQ(s.steps[1].seconds, 0.5);
    EXPECT_EQ(s.steps[2].point, glm::vec2(360, 12.5f));
    EXPECT_EQ(s.steps[2].line, 3);
    EXPECT_EQ(s.steps[3].key, Key::Digit7);
    EXPECT_EQ(s.steps[4].key, Key::Back);
    EXPECT_EQ(s.steps[5].text, "Play Button");
    EXPECT_EQ(s.steps[6].text, "Menu");
    EXPECT_EQ(s.steps[7].kind, K::Dump);
    EXPECT_EQ(s.steps[7].text, "out/a b.json");
}

// A script that is missing, a folder or a pipe is named with what is wrong,
// never run as an empty script (a folder) or waited on (a pipe).
TEST(ScriptParse, AScriptThatCannotBeReadIsNamed) {
    pwtest::TempFolder dir;
    // Nothing ever writes to this pipe, so a loader that simply opened it for reading would block
    // and hang the test.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const std::pair<std::string, const char*> cases[] = {
        {"/nonexistent/run.txt", "does not exist"},
        {dir.path(), "is a folder"},
        {dir.file("fifo"), "is a pipe"},
    };
    for (const auto& [path, problem] : cases) {
        try {
            loadScript(path);
            // Does not leave the test, unlike FAIL, so the remaining paths are still tried.
            ADD_FAILURE() << path << " was read";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
}

// Records what the frame loop showed it, frame by frame.
struct Watcher : Behaviour<Watcher> {
    // Points at the fixture's list, which outlives a scene change. It must be set before the first
    // update, which uses it unchecked; the fixture's scene builders do so as they add the
    // component.
    std::vector<std::string>* seen = nullptr;
    // Adds one entry per frame: "f", then what the input showed, in the fixed order press,
    // release, key7, back. A quiet frame is a bare "f", so the length of the list is also a count
    // of frames.
    void update() override {
        const Input& in = World::current().input();
        std::string frame = "f";
        if (in.pointerPressed())
            frame += " press@" + std::to_string(int(in.pointerPosition().x)) + "," +
                     std::to_string(int(in.pointerPosition().y));
        if (in.pointerReleased()) frame += " release";
        if (in.keyPressed(Key::Digit7)) frame += " key7";
        if (in.keyPressed(Key::Back)) frame += " back";
        seen->push_back(frame);
    }
};

// Holds a world with two scenes, each with one object that has the scene's name and a Watcher.
// Tests drive it through run(), and since world and list last for the whole test, a second run()
// carries on from the clock and entries of the first.
class ScriptRun : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"One", "Two"})
            world.registerScene(
                name, [this, name](World& w) { w.createObject(name).addComponent<Watcher>().seen = &seen; });
        world.loadSceneNow("One");
    }
    // The hooks are shared by all tests, and one test's hook refers to its own local variables, so
    // they must not outlast it.
    void TearDown() override { AutomationHooks::current() = {}; }

    // The app's loop, without a platform.
    void run(const std::string& text, float frameSeconds = 1 / 60.f) {
        // Scene names are checked against the world at parse time. The runner then gets a turn on
        // each side of every frame until beforeFrame() returns false; a ScriptError passes through
        // to the calling test.
        ScriptRunner runner(parseScript(text, "t.txt", [this](auto& s) { return world.hasScene(s); }), world);
        while (runner.beforeFrame()) {
            world.runFrame(frameSeconds);
            runner.afterFrame();
        }
        EXPECT_TRUE(runner.finished());
    }

    World world;
    std::vector<std::string> seen;
};

TEST_F(ScriptRun, StepsFeedInputAndRunFrames) {
    std::vector<std::string> pressed;
    // Returning true tells the runner that the button was found; false would stop the run with an
    // error.
    AutomationHooks::current().pressButton = [&](std::string_view name) {
        pressed.emplace_back(name);
        return true;
    };
    run("frames 2\ntap 30 40\nkey 7\nkey back\npress Play\nframes 1\n");
    // In order: two frames for "frames 2", one with the press of the tap, one with key 7, one with
    // back, one for "press Play" and one for "frames 1". The tap's release falls in the frame of
    // the step after it, so it shares an entry with key7.
    const std::vector<std::string> expected = {
        "f", "f", "f press@30,40", "f release key7", "f back", "f", "f",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(pressed, std::vector<std::string>{"Play"});
    EXPECT_EQ(world.clock().frameCount, 7);
}

TEST_F(ScriptRun, SecondsRunUntilThatMuchGameTimeHasPassed) {
    run("frames 1\nseconds 0.5\n");
    // One frame, then 0.5 s at 60 frames a second, which is 30 more.
    EXPECT_EQ(world.clock().frameCount, 31);
    EXPECT_NEAR(world.clock().time, 31 / 60.0, 1e-5);

    // Under a time scale of 0.5 half a second takes twice the frames.
    world.clock().timeScale = 0.5f;
    run("seconds 0.5\n");
    // Each frame now adds 1/120 s of game time, so 0.5 s takes 60 frames on top of the 31 already
    // run.
    EXPECT_EQ(world.clock().frameCount, 91);

    // A small offscreen window on the real clock can draw 20,000 frames a
    // second: a second then takes that many frames, which is not standing
    // still.
    world.clock().timeScale = 1;
    // The clock still holds the time of the two earlier runs, so only the difference is checked.
    const double before = world.clock().time;
    run("seconds 1\n", 1 / 20000.f);
    EXPECT_GE(world.clock().time - before, 1.0 - 1e-5);
}

TEST_F(ScriptRun, SecondsGiveUpWhenGameTimeStandsStill) {
    world.clock().timeScale = 0;
    try {
        run("frames 1\nseconds 0.1\n");
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("game time is not advancing"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("t.txt line 2"), std::string::npos) << e.what();
    }
}

TEST_F(ScriptRun, SceneLoadsBetweenFramesAndDumpWritesTheSnapshot) {
    std::string pattern = ::testing::TempDir() + "pw-script-XXXXXX";
    // mkdtemp replaces the Xs in place, so afterwards `pattern` holds the real folder name.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    // The folder "deep" does not exist yet, so the dump has to create it.
    const fs::path out = fs::path(pattern) / "deep" / "state.json";
    run("frames 3\nscene Two\ndump " + out.string() + "\n");
    EXPECT_EQ(world.activeSceneName(), "Two");
    std::ifstream in(out);
    ASSERT_TRUE(in) << out;
    const nlohmann::json snap = nlohmann::json::parse(in);
    EXPECT_EQ(snap["scene"], "Two");
    // Still 3, so neither the scene load nor the dump ran a frame before the snapshot was taken.
    EXPECT_EQ(snap["frame"], 3);
    // A single object means that the one from scene "One" went away with its scene.
    ASSERT_EQ(snap["objects"].size(), 1u);
    EXPECT_EQ(snap["objects"][0]["name"], "Two");
    fs::remove_all(pattern);
}

TEST_F(ScriptRun, PressingAMissingButtonStopsTheRun) {
    // The first pass has no hook set at all, the second has one that finds no button. Both must
    // end in the same error.
    for (bool uiPresent : {false, true}) {
        SCOPED_TRACE(uiPresent);
        if (uiPresent) AutomationHooks::current().pressButton = [](std::string_view) { return false; };
        try {
            run("frames 1\npress Nope\nframes 5\n");
            FAIL() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_STREQ(e.what(), "no active button named Nope (t.txt line 2)");
        }
    }
}

}  // namespace
}  // namespace pw
