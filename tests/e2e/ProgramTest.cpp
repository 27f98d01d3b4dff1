// The pinwheel program itself, run as a player or a checking script would:
// headless with a script to a snapshot, and the exit code and message of
// each way the command line can be wrong.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
