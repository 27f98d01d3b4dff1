// Settings: flag over environment over settings file over default, and
// clear errors for anything malformed.

#include "engine/platform/base/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace pw {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder and an environment that is only a map, so the variables set on
// the machine that runs the tests have no effect on the results.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "pw-settings-XXXXXX";
        // mkdtemp fills in the X's in place, and the finished name is then kept as dir.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override {
        // With an error code remove_all does not throw on a file system error, so a failed
        // clean-up does not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Creates the parent folders first. Opening the stream truncates the file, so a second call
    // for the same path replaces the old text.
    void writeFile(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }

    // Runs the resolver on the given arguments and the map. The lambda reads env at the time of
    // the call, so a test can change the map between two calls and see the effect.
    Settings resolve(std::vector<std::string> args, std::vector<ExtraFlag> extras = {}) {
        SettingsSources src;
        src.args = std::move(args);
        src.env = [this](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            // An absent variable is reported as nullopt and not as an empty text, so the resolver
            // can tell "not set" from "set to nothing".
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        src.extraFlags = std::move(extras);
        return resolveSettings(src);
    }

    // Only a SettingsError is turned into text; anything else thrown escapes and fails the test.
    // Settings that resolve without an error give a text no case expects.
    std::string resolveError(std::vector<std::string> args) {
        try {
            resolve(std::move(args));
        } catch (const SettingsError& e) {
            return e.what();
        }
        return "(no error)";
    }

    fs::path dir;
    std::map<std::string, std::string> env{{"HOME", "/home/player"}};
};

// For several settings of each kind: every combination of the three sources,
// the highest present one wins and an absent one falls through to the default.
TEST_F(SettingsTest, FlagOverEnvironmentOverFileOverDefault) {
    struct Case {
        const char* name;               // flag / file key; PINWHEEL_<NAME> in the environment
        const char *flag, *env, *file;  // nullptr: not given there
        std::string expected;
        std::function<std::string(const Settings&)> read;
    };
    // These readers turn one setting each into text, so that numbers, sizes and switches can share
    // one table with one type of expected value.
    auto frames = [](const Settings& s) { return std::to_string(s.frames); };
    auto scene = [](const Settings& s) { return s.scene; };
    auto headless = [](const Settings& s) { return std::string(s.headless ? "on" : "off"); };
    auto size = [](const Settings& s) {
        return std::to_string(s.windowSize.x) + "x" + std::to_string(s.windowSize.y);
    };
    auto url = [](const Settings& s) { return s.serverTimeUrl; };
    // For each setting the rows take away one source after another from the top, so each row shows
    // the next one winning. The row with a flag and a file but no environment checks that a gap in
    // the middle does no harm. For headless the environment says 0 while the file says true, so
    // "off" can only come from the environment.
    const Case cases[] = {
        {"frames", "30", "20", "10", "30", frames},
        {"frames", nullptr, "20", "10", "20", frames},
        {"frames", nullptr, nullptr, "10", "10", frames},
        {"frames", nullptr, nullptr, nullptr, "0", frames},
        {"frames", "30", nullptr, "10", "30", frames},
        {"scene", "Flag", "Env", "File", "Flag", scene},
        {"scene", nullptr, "Env", "File", "Env", scene},
        {"scene", nullptr, nullptr, "File", "File", scene},
        {"scene", nullptr, nullptr, nullptr, "", scene},
        {"headless", "true", "0", "true", "on", headless},
        {"headless", nullptr, "0", "true", "off", headless},
        {"headless", nullptr, nullptr, "true", "on", headless},
        {"headless", nullptr, nullptr, nullptr, "off", headless},
        {"window-size", "100x200", "300x400", "500x600", "100x200", size},
        {"window-size", nullptr, "300x400", "500x600", "300x400", size},
        {"window-size", nullptr, nullptr, nullptr, "720x1280", size},
        {"server-time-url", nullptr, nullptr, "http://a/t", "http://a/t", url},
        {"server-time-url", nullptr, nullptr, nullptr, "http://127.0.0.1:8787/time", url},
    };
    const fs::path data = dir / "data";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " flag=" << (c.flag ? c.flag : "-") << " env="
                                          << (c.env ? c.env : "-") << " file=" << (c.file ? c.file : "-"));
        std::string envName = "PINWHEEL_" + std::string(c.name);
        // Dashes become underscores and letters capitals: window-size is looked up as
        // PINWHEEL_WINDOW_SIZE. The cast is needed because toupper is undefined for negative char
        // values.
        for (char& ch : envName) ch = ch == '-' ? '_' : char(std::toupper(static_cast<unsigned char>(ch)));
        env.erase(envName);
        if (c.env) env[envName] = c.env;
        // The file of the previous case would otherwise still be there and supply a value in rows
        // that give none.
        fs::remove(data / "settings.json");
        if (c.file) {
            // Booleans go in as JSON true/false, the rest as the file would hold them.
            const std::string value = std::string(c.name) == "headless" || std::string(c.name) == "frames"
                                          ? c.file
                                          : "\"" + std::string(c.file) + "\"";
            writeFile((data / "settings.json").string(), "{\"" + std::string(c.name) + "\": " + value + "}");
        }
        // The data folder is given by flag in each case, so the settings.json just written is the
        // one that is found.
        std::vector<std::string> args = {"--data", data.string()};
        if (c.flag) {
            // This flag may also stand alone, so its value is joined on with an equals sign. The
            // other flags take the next argument as their value.
            if (std::string(c.name) == "headless") {
                args.push_back(std::string("--headless=") + c.flag);
            } else {
                args.insert(args.end(), {"--" + std::string(c.name), c.flag});
            }
        }
        const Settings s = resolve(args);
        EXPECT_EQ(c.read(s), c.expected);
        env.erase(envName);
    }
}

// The map keeps its changes from one step to the next, so the checks climb the order of
// precedence: HOME, then XDG_DATA_HOME, then PINWHEEL_DATA, then the flag.
TEST_F(SettingsTest, DataFolderFollowsXdgThenHome) {
    EXPECT_EQ(resolve({}).dataDir, "/home/player/.local/share/pinwheel");
    env["XDG_DATA_HOME"] = "/xdg";
    EXPECT_EQ(resolve({}).dataDir, "/xdg/pinwheel");
    // The XDG rules say that a relative path is to be ignored, so the folder under HOME is used
    // again.
    env["XDG_DATA_HOME"] = "relative/ignored";
    EXPECT_EQ(resolve({}).dataDir, "/home/player/.local/share/pinwheel");
    env["PINWHEEL_DATA"] = (dir / "env").string();
    EXPECT_EQ(resolve({}).dataDir, (dir / "env").string());
    // A relative folder given by flag is kept as written.
    EXPECT_EQ(resolve({"--data", "flagdir"}).dataDir, "flagdir");
}

TEST_F(SettingsTest, ExplicitSettingsFileMayNameTheDataFolder) {
    const std::string file = (dir / "elsewhere.json").string();
    const std::string saved = (dir / "saved").string();
    // The file names its own data folder. That is allowed here because the file was found through
    // --settings and not through the data folder, so there is no circle.
    writeFile(file, R"({"frames": 12, "mute": true, "network": "offline", "ads": "skip", "data": ")" + saved +
                        "\"}");
    // The data folder's own settings.json is not read when a file is given.
    writeFile(saved + "/settings.json", "{\"frames\": 99}");
    const Settings s = resolve({"--settings", file});
    EXPECT_EQ(s.settingsFile, file);
    EXPECT_EQ(s.dataDir, saved);
    EXPECT_EQ(s.frames, 12);
    EXPECT_TRUE(s.mute);
    EXPECT_EQ(s.network, NetworkMode::Offline);
    EXPECT_EQ(s.ads, SimulatedAds::Skip);
    EXPECT_EQ(resolve({"--ads", "fail"}).ads, SimulatedAds::Fail);
    // Without the file and the flag the default is back, so the values above did come from them.
    EXPECT_EQ(resolve({}).ads, SimulatedAds::Watch);
}

// A seed of 0 alone does not tell a default from a choice, so seedGiven records whether one was
// passed.
TEST_F(SettingsTest, HeadlessRunsDefaultToSeedZeroAndAGivenSeedIsKept) {
    const Settings headless = resolve({"--headless"});
    EXPECT_EQ(headless.seed, 0u);
    EXPECT_FALSE(headless.seedGiven);
    // This is the largest value of 32 bits; the next one up, 4294967296, is refused in the table
    // of bad values below.
    const Settings seeded = resolve({"--headless", "--seed", "4294967295"});
    EXPECT_EQ(seeded.seed, 4294967295u);
    EXPECT_TRUE(seeded.seedGiven);
    EXPECT_EQ(resolve({"--seed=7"}).seed, 7u);
}

TEST_F(SettingsTest, ExtraFlagsDeclaredByTheProgramAreCollected) {
    // level is declared with a value name and so takes the next argument, while check-levels is a
    // plain switch.
    const std::vector<ExtraFlag> extras = {{"check-levels", "", "check"}, {"level", "N", "which level"}};
    const Settings s = resolve({"--check-levels", "--level", "12", "--headless"}, extras);
    EXPECT_TRUE(s.hasExtra("check-levels"));
    EXPECT_EQ(s.extra.at("level"), "12");
    EXPECT_TRUE(s.headless);
    // As the last argument, --level has nothing left to take as its value; the switch in the next
    // line fails for the opposite reason, being given one.
    EXPECT_THROW(resolve({"--level"}, extras), SettingsError);
    EXPECT_THROW(resolve({"--check-levels=yes"}, extras), SettingsError);
    EXPECT_NE(settingsHelp(extras).find("--check-levels"), std::string::npos);
}

TEST_F(SettingsTest, BadFlagsAndValuesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // An argument that starts with two dashes is not taken as a value, so "--frames --headless"
    // lacks one, while -1 is taken and then found out of range. The seed of 23 digits does not fit
    // 64 bits either, yet it must still be called out of range and not be taken for something
    // other than a number. Only two dashes make a flag, so -h is a stray argument.
    const Case cases[] = {
        {{"--bogus"}, "unknown flag --bogus"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"-h"}, "unexpected argument \"-h\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames: \"ten\" is not a whole number"},
        {{"--frames", "-1"}, "--frames: -1 is out of range"},
        {{"--frames", "12x"}, "--frames: \"12x\" is not a whole number"},
        {{"--seed", "4294967296"}, "--seed: 4294967296 is out of range"},
        {{"--seed", "99999999999999999999999"}, "--seed: 99999999999999999999999 is out of range"},
        {{"--window-size", "720"}, "--window-size: \"720\" is not a size"},
        {{"--window-size", "0x10"}, "--window-size: \"0x10\" is not a size"},
        {{"--headless=maybe"}, "--headless: \"maybe\" is not true or false"},
        {{"--network", "sometimes"}, "--network: \"sometimes\" is not one of auto, online, offline"},
        {{"--ads", "maybe"}, "--ads: \"maybe\" is not one of watch, skip, fail"},
        {{"--http-timeout", "0"}, "--http-timeout: 0 is out of range"},
        {{"--scene="}, "--scene: the value is empty"},
        {{"--settings", "/nonexistent/pinwheel.json"},
         "cannot read the settings file /nonexistent/pinwheel.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_NE(resolveError(c.args).find(c.message), std::string::npos) << resolveError(c.args);
    }
    // Set after the loop, so that it cannot disturb the cases above. The message has to name the
    // variable and not the flag, since that is where the bad value was given.
    env["PINWHEEL_FRAMES"] = "lots";
    EXPECT_NE(resolveError({}).find("PINWHEEL_FRAMES: \"lots\" is not a whole number"), std::string::npos);
}

TEST_F(SettingsTest, BadSettingsFilesSayWhichFileAndKey) {
    struct Case {
        std::string text;
        std::string message;
    };
    // A settings file found through the data folder cannot move that folder, hence the refusal of
    // "data" here. The number 1e400 is well formed but too large for a double, and it gets the
    // same message as broken JSON. The fraction 2.5 passes as a number and is only refused because
    // frames needs a whole one.
    const Case cases[] = {
        {"{\"frames\": 3", "is not valid JSON"},
        {"[1, 2]", "must hold one JSON object"},
        {"{\"colour\": 1}", "\"colour\": no such setting"},
        {"{\"help\": true}", "\"help\": no such setting"},
        {"{\"frames\": [1]}", "\"frames\": must be a text, a number or true/false"},
        {"{\"frames\": 2.5}", "\"frames\": \"2.5\" is not a whole number"},
        {"{\"headless\": \"sure\"}", "\"headless\": \"sure\" is not true or false"},
        {"{\"data\": \"/elsewhere\"}", "cannot move it; use --data"},
        {"{\"frames\": 1e400}", "is not valid JSON"},
    };
    const fs::path data = dir / "data";
    const std::string file = (data / "settings.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case overwrites the same file, so only the text changes from one to the next.
        writeFile(file, c.text);
        const std::string error = resolveError({"--data", data.string()});
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The path has to be in the message as well, since the settings file was found through the
        // data folder and was not named on the command line.
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
}

// Whatever stands at the settings file's name, the answer is a clear error
// at once: never a hang on a FIFO, never a crash on a folder.
TEST_F(SettingsTest, ASettingsFileThatIsNotAFileIsNamed) {
    const fs::path data = dir / "data";
    // Makes a folder with the name of the settings file. It exists, so it must not be passed over
    // as if there were no settings at all.
    fs::create_directories(data / "settings.json");
    std::string error = resolveError({"--data", data.string()});
    EXPECT_NE(error.find((data / "settings.json").string()), std::string::npos) << error;
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;

    // The same check for a file named by flag, which is looked up by another route.
    EXPECT_NE(resolveError({"--settings", dir.string()}).find("is a folder"), std::string::npos);
    const fs::path fifo = dir / "fifo.json";
    // No one writes to this pipe, so a plain open for reading would never return.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(resolveError({"--settings", fifo.string()}).find("is a pipe"), std::string::npos);
    // Spaces before the closing brace are allowed in JSON, so this text of about 100 KB is valid
    // and its size is the only reason to refuse it.
    writeFile((dir / "huge.json").string(), "{\"mute\": true" + std::string(100000, ' ') + "}");
    EXPECT_NE(resolveError({"--settings", (dir / "huge.json").string()}).find("is larger than"),
              std::string::npos);
}

}  // namespace
}  // namespace pw
