// The app, run in-process headless: a script end to end to a snapshot of the
// scene, the survivors and the stores; and the exit code of each way a run
// can end.

#include "engine/object/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Snapshot.h"
#include "engine/platform/base/Log.h"
#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pw {
namespace {

namespace fs = std::filesystem;

// Moves its object one unit along x in every update, so the x position in a snapshot counts the
// updates: after four frames Board stands at [4, 0, 0].
struct Turner : Behaviour<Turner> {
    void update() override { transform().translate({1, 0, 0}); }
    // Writes straight into the object's own entry: the key lands beside "name" and "children", not
    // under "components".
    void describe(nlohmann::json& out) const override { out["turning"] = true; }
};

// Asks to quit in its first update, so a run of a scene that holds it presents a single frame.
struct Quitter : Behaviour<Quitter> {
    void update() override { World::current().requestQuit(); }
};

// The survivor of a scene load. Its handle is static and so outlives the World it points into; the
// fixture resets it before each test.
struct Keeper : Behaviour<Keeper> {
    static inline Handle<Keeper> instance;
    void awake() override { claimPersistentSingleton(instance, *this); }
};

// "Board" writes to both stores, keeps a survivor and has a small tree;
// "Next" is what the script moves on to.
void registerTestScenes(World& world) {
    world.registerScene("Board", [](World& w) {
        // Loading this scene overwrites "Coins" with 7 whatever was stored before. The test with
        // two copies relies on that to notice a scene that ran when it should not have.
        Stores::current().prefs->setInt("Coins", 7);
        Stores::current().prefs->setString("Name", "Ada");
        Stores::current().encrypted->setInt("unlocked_level", 3);
        w.createObject("Keeper").addComponent<Keeper>();
        GameObject& board = w.createObject("Board");
        board.setTag("Player");
        board.addComponent<Turner>();
        GameObject& hidden = w.createObject("Hidden", &board.transform());
        // A local position: the snapshot is expected to show it unchanged although the parent has
        // moved to x = 4 by then.
        hidden.transform().setLocalPosition({0, -2, 5});
        hidden.setActive(false);
        // The snapshot's list of objects is compared as a whole, so a template turning up in it
        // would fail the test.
        w.createTemplate("NotListed");
    });
    world.registerScene("Next", [](World& w) { w.createObject("NextRoot"); });
    // Buttons named "Go": one inactive, one not interactable, one that counts
    // its presses in the preference store.
    world.registerScene("Buttons", [](World& w) {
        auto addGo = [&](bool active, bool interactable, int value) {
            GameObject& o = w.createObject("Go");
            auto& b = o.addComponent<ui::Button>();
            b.setInteractable(interactable);
            // The value is captured by copy because the press comes long after addGo has returned
            // and its parameter is gone.
            b.onPress = [value](GameObject&) {
                PrefStore& prefs = *Stores::current().prefs;
                // Appends the button's value as a decimal digit, so the number records which
                // buttons were pressed and in what order. Two presses of button 3 give 0 * 10 + 3
                // = 3, then 3 * 10 + 3 = 33.
                prefs.setInt("Pressed", prefs.getInt("Pressed") * 10 + value);
            };
            o.setActive(active);
        };
        // The two buttons that must be passed over come first, so a search that stopped at the
        // first "Go" would press the wrong one. The test also reads the snapshot's objects by this
        // order.
        addGo(false, true, 1);
        addGo(true, false, 2);
        addGo(true, true, 3);
    });
}

// Gives each test its own temporary folder and headless settings. A test adjusts the settings,
// runs an App on them, then checks the exit code, the files left in the folder and the error lines
// gathered from the log.
class AppRun : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "pw-app-XXXXXX";
        // mkdtemp replaces the X's in place, so the string must be writable and holds the real
        // path afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        settings.headless = true;
        settings.dataDir = (dir / "data").string();
        settings.assetsDir = (dir / "assets").string();
        // Keeps error lines alone, so a test can demand that a good run logged none. The sink
        // holds a pointer to this fixture and must be removed before the fixture goes.
        log::setSink([this](log::Level level, std::string_view line) {
            if (level == log::Level::Error) errors += std::string(line) + "\n";
        });
        Keeper::instance.reset();
        registerEncryptedSnapshotKey("unlocked_level");
    }
    void TearDown() override {
        log::setSink({});
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        fs::remove_all(dir, ec);
    }

    // Writes the text to run.txt, replacing any earlier script of the same test, and returns its
    // path. The stream is a temporary, so the file is flushed and closed before the path is handed
    // out.
    std::string script(const std::string& text) {
        const std::string path = (dir / "run.txt").string();
        std::ofstream(path) << text;
        return path;
    }

    // The App lives just for this call, so its stores are closed on return. "Board" is the start
    // scene unless settings.scene names another.
    int run() {
        App app(settings, AppConfig{registerTestScenes, "Board"});
        return app.run();
    }

    nlohmann::json readJson(const fs::path& path) {
        std::ifstream in(path);
        // An ASSERT cannot be used in a function that returns a value, so a missing file is
        // recorded as a failure and yields null JSON.
        EXPECT_TRUE(in) << path;
        return in ? nlohmann::json::parse(in) : nlohmann::json();
    }

    fs::path dir;
    Settings settings;
    std::string errors;
};

TEST_F(AppRun, AScriptRunsToASnapshotOfSceneSurvivorsAndStores) {
    // Nothing here creates "out", so the second dump also checks that a snapshot's missing folder
    // is made.
    const fs::path first = dir / "first.json", second = dir / "out" / "second.json";
    settings.script = script("frames 4\ndump " + first.string() + "\nscene Next\nseconds 0.25\ndump " +
                             second.string() + "\n");
    ASSERT_EQ(run(), kExitOk) << errors;

    const nlohmann::json a = readJson(first);
    EXPECT_EQ(a["scene"], "Board");
    EXPECT_EQ(a["frame"], 4);
    EXPECT_NEAR(a["time"].get<double>(), 4 / 60.0, 1e-6);
    EXPECT_EQ(a["prefs"], (nlohmann::json{{"Coins", 7}, {"Name", "Ada"}}));
    EXPECT_EQ(a["encrypted"], (nlohmann::json{{"unlocked_level", 3}}));
    const nlohmann::json expectedObjects = nlohmann::json::parse(R"([
        {"name": "Keeper", "tag": "Untagged", "active": true, "position": [0, 0, 0],
         "components": ["Keeper"], "children": []},
        {"name": "Board", "tag": "Player", "active": true, "position": [4, 0, 0],
         "components": ["Turner"], "turning": true, "children": [
            {"name": "Hidden", "tag": "Untagged", "active": false, "position": [0, -2, 5],
             "components": [], "children": []}]}
    ])");
    // Compares the whole tree, so an extra key or object fails too. Whole numbers in the expected
    // text compare equal to floating-point ones of the same value.
    EXPECT_EQ(a["objects"], expectedObjects) << a["objects"].dump(2);

    // After the load only the survivor is left of "Board".
    const nlohmann::json b = readJson(second);
    EXPECT_EQ(b["scene"], "Next");
    // The frame count carries on across the scene load: 4 frames, then 0.25 s at 60 frames a
    // second, which is 15 more.
    EXPECT_EQ(b["frame"], 4 + 15);
    ASSERT_EQ(b["objects"].size(), 2u);
    EXPECT_EQ(b["objects"][0]["name"], "Keeper");
    EXPECT_EQ(b["objects"][1]["name"], "NextRoot");

    // The stores and the log are in the data folder.
    for (const char* name : {"pinwheel.db", "pinwheel.key", "pinwheel.log"})
        EXPECT_TRUE(fs::exists(fs::path(settings.dataDir) / name)) << name;
}

TEST_F(AppRun, PressGoesToTheActiveInteractableButtonOfThatName) {
    const fs::path out = dir / "pressed.json";
    settings.scene = "Buttons";
    // The dump stands before the press that fails, so there is a snapshot to read even though the
    // run ends in failure.
    settings.script = script("press Go\npress Go\ndump " + out.string() + "\npress Stop\n");
    EXPECT_EQ(run(), kExitFailure);
    EXPECT_NE(errors.find("no active button named Stop"), std::string::npos) << errors;
    const nlohmann::json snap = readJson(out);
    EXPECT_EQ(snap["prefs"]["Pressed"], 33);
    // Each of the two presses takes a frame.
    EXPECT_EQ(snap["frame"], 2);
    ASSERT_EQ(snap["objects"].size(), 3u);
    EXPECT_EQ(snap["objects"][1]["interactable"], false);
    EXPECT_EQ(snap["objects"][2]["interactable"], true);
}

TEST_F(AppRun, FramesStopTheRunAndTheStoresOutliveIt) {
    settings.frames = 9;
    settings.scene = "Next";
    {
        App app(settings, AppConfig{registerTestScenes, "Board"});
        ASSERT_EQ(app.run(), kExitOk) << errors;
        EXPECT_EQ(app.framesRun(), 9);
        EXPECT_EQ(app.world().activeSceneName(), "Next");
        // Written after the run has ended but while the App lives: the stores stay open until it
        // is destroyed at the end of this block.
        Stores::current().prefs->setInt("Kept", 41);
    }
    EXPECT_EQ(Stores::current().prefs, nullptr);
    App again(settings, AppConfig{registerTestScenes, "Board"});
    // Opens the stores without running a frame, so the 41 must come from what the first App left
    // on disk.
    again.open();
    EXPECT_EQ(Stores::current().prefs->getInt("Kept"), 41);
}

// Stands in for the window and writes down the frame rate each present()
// is asked to keep.
struct PacingPlatform : Platform {
    // Not owned: the vector must outlive the App that holds this platform.
    std::vector<int>* rates;
    explicit PacingPlatform(std::vector<int>* r) : rates(r) {}
    bool pollEvents(Input& input) override {
        input.setScreenSize({16, 16});
        return true;
    }
    float frameDelta() override { return 1.f / 60.f; }
    // Returns without waiting, so the test takes no real time; a rate of 0 is the frame shown at
    // once.
    void present(int targetFrameRate) override { rates->push_back(targetFrameRate); }
    glm::ivec2 drawableSize() const override { return {16, 16}; }
    bool hasGraphics() const override { return false; }
    std::string name() const override { return "pacing"; }
};

// Every frame but the last is paced to the game's frame rate; the last one
// (the run's frames drawn, the game asked to quit, the script's frames run)
// is shown at once, so the run does not first wait out one more frame.
TEST_F(AppRun, EveryFrameButTheLastIsPacedToTheFrameRate) {
    auto scenes = [](World& w) {
        registerTestScenes(w);
        w.registerScene("Quits", [](World& s) { s.createObject("Quitter").addComponent<Quitter>(); });
    };
    struct Case {
        const char* scene;
        int frames;
        const char* script;
        std::vector<int> rates;
    };
    // One case for each way to end: a frame limit of 3, a quit in the first frame, and a script of
    // two frames. A limit of 0 leaves the end to the game or the script.
    const Case cases[] = {
        {"Board", 3, "", {60, 60, 0}},
        {"Quits", 0, "", {0}},
        {"Board", 0, "frames 2\n", {60, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> rates;
        settings.scene = c.scene;
        settings.frames = c.frames;
        settings.script = *c.script ? script(c.script) : "";
        AppConfig config{scenes, "Board"};
        config.openPlatform = [&](const Settings&) { return std::make_unique<PacingPlatform>(&rates); };
        App app(settings, config);
        ASSERT_EQ(app.run(), kExitOk) << c.scene << errors;
        EXPECT_EQ(rates, c.rates) << c.scene << " " << c.frames << " " << c.script;
    }
}

TEST_F(AppRun, EachWayARunEndsHasItsExitCode) {
    const fs::path dumped = dir / "dumped.json";
    struct Case {
        const char* what;
        // A function rather than ready-made settings, because the scripts all go to the same
        // run.txt: each must be written just before its own run, not while the table is built.
        std::function<void(Settings&)> set;
        int code;
        std::string message;
    };
    // Bad input, such as a faulty script or an unknown start scene, ends in kExitUsage; something
    // that fails while opening or running ends in kExitFailure.
    const std::vector<Case> cases = {
        {"finished script", [&](Settings& s) { s.script = script("frames 2\n"); }, kExitOk, ""},
        {"malformed line after a dump",
         [&](Settings& s) { s.script = script("dump " + dumped.string() + "\nframes 1\nframes many\n"); },
         kExitUsage, "run.txt line 3: the frame count must be a whole number"},
        {"unknown scene in the script", [&](Settings& s) { s.script = script("scene Attic\n"); }, kExitUsage,
         "run.txt line 1: unknown scene \"Attic\""},
        {"missing script", [&](Settings& s) { s.script = (dir / "none.txt").string(); }, kExitUsage,
         "cannot read the script"},
        {"script that is a folder", [&](Settings& s) { s.script = dir.string(); }, kExitUsage,
         "it is a folder"},
        {"unknown start scene", [&](Settings& s) { s.scene = "Attic"; }, kExitUsage,
         "unknown scene \"Attic\""},
        {"press with no such button", [&](Settings& s) { s.script = script("frames 1\npress Go\n"); },
         kExitFailure, "no active button named Go (" + (dir / "run.txt").string() + " line 2)"},
        {"data folder is a file",
         [&](Settings& s) {
             // A plain file sits where the data folder should be, so the folder can be neither
             // opened nor created.
             std::ofstream(dir / "file") << "x";
             s.dataDir = (dir / "file").string();
             s.frames = 1;
         },
         kExitFailure, "cannot open the data folder"},
        {"dump into a folder that cannot exist",
         [&](Settings& s) { s.script = script("dump " + (dir / "run.txt" / "x.json").string() + "\n"); },
         kExitFailure, "cannot write the snapshot"},
        {"screenshot without graphics",
         [&](Settings& s) {
             s.frames = 1;
             s.screenshot = (dir / "shot.png").string();
         },
         kExitFailure, "cannot write the screenshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the fixture's settings, so each one's changes are undone before the
        // next.
        Settings saved = settings;
        errors.clear();
        c.set(settings);
        EXPECT_EQ(run(), c.code);
        if (c.message.empty()) {
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        }
        settings = saved;
    }
    // The bad line was found before the dump above it ran.
    EXPECT_FALSE(fs::exists(dumped));
}

// Two copies on one saved game would each write back what they read at their
// start; the second is turned away before it reads or writes anything.
TEST_F(AppRun, ASecondCopyOnTheSameDataFolderStopsAndChangesNothing) {
    settings.frames = 1;
    App first(settings, AppConfig{registerTestScenes, "Next"});
    // Opened but not run: this App holds the data folder until the test ends.
    first.open();
    Stores::current().prefs->setInt("Coins", 37);
    {
        // Starts in "Board", whose builder sets "Coins" to 7, so a scene that ran would show in
        // the final check.
        App second(settings, AppConfig{registerTestScenes, "Board"});
        EXPECT_EQ(second.run(), kExitFailure);
        EXPECT_NE(errors.find("already running with the data folder " + settings.dataDir), std::string::npos)
            << errors;
    }
    // Also shows that the second App, now destroyed, left the first one's stores current.
    EXPECT_EQ(Stores::current().prefs->getInt("Coins"), 37) << "the second copy's scene never ran";
}

TEST_F(AppRun, TheDataFolderIsPrivateToThePlayer) {
    settings.frames = 1;
    // The parent "share" does not exist yet either, so the App has to create both levels.
    settings.dataDir = (dir / "share" / "pinwheel").string();
    ASSERT_EQ(run(), kExitOk) << errors;
    // The mask keeps just the read, write and execute bits of owner, group and others: 0700
    // passes, 0750 would not.
    EXPECT_EQ(fs::status(settings.dataDir).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
}  // namespace pw
