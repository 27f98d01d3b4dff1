// The pinwheel program itself, run as a player or a checking script would:
// headless with a script to a snapshot, and the exit code and message of
// each way the command line can be wrong.

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The program is built beside the tests: build/<dir>/app/pinwheel.
fs::path programPath() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "pinwheel";
}

struct Result {
    int code = -1;
    std::string out, err;
};

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "pw-e2e-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        ASSERT_TRUE(fs::exists(programPath())) << programPath();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static std::string quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    Result run(const std::vector<std::string>& args) {
        std::string command = quote(programPath().string());
        for (const std::string& a : args) command += " " + quote(a);
        command += " >" + quote((dir / "out.txt").string()) + " 2>" + quote((dir / "err.txt").string());
        const int status = std::system(command.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(dir / "out.txt");
        r.err = slurp(dir / "err.txt");
        return r;
    }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }

    fs::path dir;
};

TEST_F(Program, AHeadlessScriptDumpsTheSampleScene) {
    const fs::path snapshot = dir / "state.json";
    const std::string script =
        write("run.txt", "# the sample scene turns\nframes 10\ntap 360 640\nkey back\nseconds 1\ndump " +
                             snapshot.string() + "\n");
    const Result r =
        run({"--headless", "--scene", "Sample", "--seed", "5", "--data", (dir / "data").string(), "--script", script});
    ASSERT_EQ(r.code, 0) << r.err;

    std::ifstream in(snapshot);
    ASSERT_TRUE(in);
    const nlohmann::json s = nlohmann::json::parse(in);
    EXPECT_EQ(s["scene"], "Sample");
    EXPECT_EQ(s["frame"], 10 + 1 + 1 + 60);
    EXPECT_NEAR(s["time"].get<double>(), 72 / 60.0, 1e-5);
    EXPECT_TRUE(s["prefs"].is_object());
    EXPECT_TRUE(s["encrypted"].is_object());
    ASSERT_EQ(s["objects"].size(), 1u);
    const nlohmann::json& root = s["objects"][0];
    EXPECT_EQ(root["name"], "Sample");
    EXPECT_EQ(root["tag"], "Untagged");
    EXPECT_EQ(root["active"], true);
    EXPECT_EQ(root["position"], (nlohmann::json{0, 0, 0}));
    EXPECT_EQ(root["components"], nlohmann::json{"SampleSpinner"});
    EXPECT_EQ(root["frames"], 72);
    ASSERT_EQ(root["children"].size(), 1u);
    EXPECT_EQ(root["children"][0]["name"], "Label");
    EXPECT_EQ(root["children"][0]["text"], "pinwheel");
    EXPECT_TRUE(fs::exists(dir / "data" / "pinwheel.log"));
}

// The offscreen driver draws with real GL and no display; the screenshot is
// the last frame of the run, at the window's size.
TEST_F(Program, OffscreenRunWritesTheScreenshot) {
    const fs::path shot = dir / "shots" / "last.png";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Result r = run({"--data", (dir / "data").string(), "--window-size", "360x640", "--frames", "3",
                          "--screenshot", shot.string()});
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string png = slurp(shot);
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 360u);  // IHDR width and height
    EXPECT_EQ(be32(20), 640u);
}

// The mixer and the HTTP library (with the forty-odd libraries they bring)
// load only once sound is unmuted or a request is made: a run to its first
// frame, headless or windowed and muted, loads neither.
TEST_F(Program, AMutedOfflineStartLoadsNeitherTheMixerNorCurl) {
    const struct {
        const char* name;
        const char* videoDriver;  // null: headless
    } cases[] = {{"headless", nullptr}, {"offscreen, muted", "offscreen"}};
    for (const auto& c : cases) {
        setenv("LD_DEBUG", "files", 1);
        if (c.videoDriver) setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
        std::vector<std::string> args = {"--data", (dir / c.name).string(), "--frames", "1", "--mute"};
        if (!c.videoDriver) args.push_back("--headless");
        const Result r = run(args);
        unsetenv("LD_DEBUG");
        unsetenv("SDL_VIDEODRIVER");
        ASSERT_EQ(r.code, 0) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find("file=libSDL2-2.0.so.0"), std::string::npos) << c.name << ": no loader trace";
        EXPECT_EQ(r.err.find("file=libSDL2_mixer"), std::string::npos) << c.name;
        EXPECT_EQ(r.err.find("file=libcurl"), std::string::npos) << c.name;
    }
}

// A level played by a script with taps, recorded and played back: the final
// snapshots are the same, and the replay leaves the player's saved game alone.
TEST_F(Program, AReplayReachesTheSameStateAsTheRecordedRun) {
    const std::string data = (dir / "data").string();
    std::string taps = "frames 30\n";
    for (int i = 0; i < 4; ++i) taps += "tap 360 200\nframes 37\n";
    const std::string script = write("taps.txt", taps);
    // Twice: the second run starts from the saved game the first one left.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const fs::path replay = dir / "level.replay", recorded = dir / "recorded.json", replayed = dir / "replayed.json";
        Result r = this->run({"--headless", "--scene", "GamePlayScene", "--data", data, "--script", script,
                              "--record", replay.string(), "--dump", recorded.string()});
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string saved = slurp(dir / "data" / "pinwheel.db");
        r = this->run({"--headless", "--replay", replay.string(), "--data", data, "--dump", replayed.string()});
        ASSERT_EQ(r.code, 0) << r.err;
        const nlohmann::json a = nlohmann::json::parse(slurp(recorded)), b = nlohmann::json::parse(slurp(replayed));
        EXPECT_EQ(a, b);
        EXPECT_EQ(a["frame"], 30 + 4 * 38);
        EXPECT_EQ(slurp(dir / "data" / "pinwheel.db"), saved) << "the replay wrote to the player's saved game";
    }
    // The same file cut short, and one from another version, are refused.
    const std::string whole = slurp(dir / "level.replay");
    const std::string cut = write("cut.replay", whole.substr(0, whole.rfind("end ")));
    std::string other = whole;
    other.replace(other.find("version "), other.find('\n', other.find("version ")) - other.find("version "),
                  "version 0.0.1");
    const std::string old = write("old.replay", other);
    const int lines = int(std::count(whole.begin(), whole.end(), '\n'));
    Result r = run({"--headless", "--replay", cut, "--data", data});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cut.replay line " + std::to_string(lines) + ": the replay has no end line"),
              std::string::npos)
        << r.err;
    r = run({"--headless", "--replay", old, "--data", data});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("old.replay line 2: recorded by pinwheel 0.0.1"), std::string::npos) << r.err;
}

using pwtest::ScopedEnvironment;

TEST_F(Program, WithoutADisplayItSaysSoInOneLineAndStops) {
    ScopedEnvironment env;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) env.set(name, nullptr);
    const Result r = run({"--data", (dir / "data").string(), "--frames", "5"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("no display to open the window on"), std::string::npos) << r.err;
}

// Whether or not this machine has a sound card, the sound library keeps
// quiet: at most our own line about sound.
TEST_F(Program, SoundLibrariesDoNotWriteToStderr) {
    ScopedEnvironment env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    env.set("SDL_AUDIODRIVER", nullptr);
    const Result r = run({"--data", (dir / "data").string(), "--frames", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.front(), '[') << "a line that is not the game's own: " << line;
}

// Offscreen frames are 1/60 s each and the seed defaults to 0, so frame N of
// a run looks the same every time.
TEST_F(Program, OffscreenScreenshotsOfOneRunAreTheSameByteForByte) {
    ScopedEnvironment env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    std::string shots[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path shot = dir / ("shot" + std::to_string(i) + ".png");
        const Result r = run({"--data", (dir / ("data" + std::to_string(i))).string(), "--scene", "GamePlayScene",
                              "--window-size", "360x640", "--frames", "45", "--screenshot", shot.string()});
        ASSERT_EQ(r.code, 0) << r.err;
        shots[i] = slurp(shot);
    }
    ASSERT_GT(shots[0].size(), 1000u);
    EXPECT_TRUE(shots[0] == shots[1]) << "two runs of 45 frames drew different pictures";
}

TEST_F(Program, ExitCodesAndMessages) {
    const std::string data = (dir / "data").string();
    const std::string bad = write("bad.txt", "frames 1\n\ntap 1\n");
    const std::string press = write("press.txt", "press Nothing\n");
    // tests/e2e/ProgramTest.cpp → the repository's broken level fixtures.
    const std::string brokenLevels =
        (fs::path(__FILE__).parent_path().parent_path() / "game/core/fixtures/broken-levels").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;  // in stderr, or stdout for --help
    };
    const Case cases[] = {
        {{"--help"}, 0, "--headless"},
        {{"--headless", "--frames", "3", "--data", data}, 0, "finished after 3 frames"},
        {{"--headless", "--frame", "3"}, 2, "unknown flag --frame"},
        {{"--headless", "--frames"}, 2, "--frames needs a value"},
        {{"--headless", "--seed", "x"}, 2, "--seed: \"x\" is not a whole number"},
        {{"--headless", "--data", data, "--script", bad}, 2, "bad.txt line 3: expected \"tap X Y\""},
        {{"--headless", "--data", data, "--scene", "Nowhere"}, 2,
         "unknown scene \"Nowhere\" (the scenes: Collectionscene, GamePlayScene, InfiniteMode, Loading, MainMenuScene,"},
        {{"--headless", "--data", data, "--script", press}, 1, "no active button named Nothing"},
        {{"--headless", "--data", bad, "--frames", "1"}, 1, "cannot open the data folder"},
        // A mode's flags are checked before the data folder is opened (here a
        // file, which would fail with exit 1).
        {{"--headless", "--level", "3", "--data", bad}, 2, "--level goes with --autoplay"},
        {{"--autoplay", "--headless", "--from", "3", "--data", bad}, 2, "--from goes with --all-levels"},
        {{"--autoplay", "--headless", "--level", "0", "--data", bad}, 2, "--level needs a whole number from 1 to 180"},
        {{"--autoplay", "--headless", "--level", "999", "--data", bad}, 2, "--level needs a whole number from 1 to 180"},
        // The shipped levels pass their check; a folder of broken ones gets a line per problem.
        {{"--check-levels", "--headless", "--data", data}, 0, "all levels pass"},
        {{"--check-levels", "--headless", "--data", data, "--assets", brokenLevels}, 1,
         "Level2.json: _WheelProprties[0].CurrentWheelId: is 0, but wheel kinds start at 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
    }
}

// A checking mode reads the game's files only: the data folder is not even
// made, so no first-launch values or quit keys reach the player's save.
TEST_F(Program, CheckingTheLevelsTouchesNoSave) {
    const fs::path data = dir / "untouched";
    const Result r = run({"--check-levels", "--data", data.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(fs::exists(data));
}

// The settings file, the script and the data folder each named by what
// stands at their path, never a crash, a hang or an empty run.
TEST_F(Program, FilesThatAreNotFilesEndTheRunWithTheirName) {
    const fs::path data = dir / "data";
    fs::create_directories(data / "settings.json");
    Result r = run({"--headless", "--frames", "1", "--data", data.string()});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("settings.json: it is a folder"), std::string::npos) << r.err;
    r = run({"--headless", "--frames", "1", "--settings", dir.string()});
    EXPECT_EQ(r.code, 2) << r.err;
    fs::remove(data / "settings.json");
    r = run({"--headless", "--data", data.string(), "--script", dir.string()});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("is a folder"), std::string::npos) << r.err;
}

}  // namespace
