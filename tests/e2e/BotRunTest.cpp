// The solver bot playing the shipped levels through the pinwheel program:
// one level alone (`--autoplay --level N`, a fresh attempt after each
// failure), and every level in shards of `--autoplay --all-levels` that CTest
// can run side by side.
#include "game/core/DefinitionFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

fs::path program() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "pinwheel";
}

/// The shipped levels the program plays (the test environment names the folder).
std::string shippedAssets() {
    const char* env = std::getenv("PINWHEEL_ASSETS");
    return env ? env : (program().parent_path().parent_path() / "assets").string();
}

struct ProgramRun {
    int code = -1;
    std::string out;
};

/// Runs the program headless with its own data folder.
ProgramRun runProgram(const std::string& args) {
    std::string pattern = ::testing::TempDir() + "pw-bot-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    const fs::path dir = pattern;
    const std::string command = "'" + program().string() + "' --headless --data '" + (dir / "data").string() +
                                "' " + args + " >'" + (dir / "out.txt").string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ProgramRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir / "out.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    r.out = ss.str();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}

bool hasObstacleRing(int level) {
    const Loaded<LevelData> loaded = loadLevelData(definitionFile(shippedAssets(), levelAssetPath(level)));
    for (const WheelProprties& w : loaded.value._WheelProprties)
        if (w._InnerObstacles.Obstacleid > 0 || w._OuterObstacles.Obstacleid > 0) return true;
    return false;
}

class BotClearsLevel : public ::testing::TestWithParam<int> {};

TEST_P(BotClearsLevel, FromItsFirstWheel) {
    const int level = GetParam();
    if (level > 1 && hasObstacleRing(level)) GTEST_SKIP() << "level " << level << " has an obstacle ring";
    const ProgramRun r = runProgram("--autoplay --level " + std::to_string(level));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(std::regex_search(
        r.out, std::regex("^level " + std::to_string(level) + " cleared in [0-9]+ attempts\n$")))
        << r.out;
}

INSTANTIATE_TEST_SUITE_P(FirstTwenty, BotClearsLevel, ::testing::Range(1, 21),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(BotAutoplay, FlagsOutOfRangeAreRefused) {
    struct Case {
        const char* args;
    } cases[] = {{"--autoplay --level 0"},
                 {"--autoplay --level 181"},
                 {"--autoplay --level x"},
                 {"--autoplay --all-levels --from 9 --to 3"},
                 {"--autoplay --level 3 --all-levels"},
                 {"--autoplay --level 3 --attempts 0"}};
    for (const Case& c : cases) EXPECT_EQ(runProgram(c.args).code, 2) << c.args;
}

/// Every level, in shards: each prints a line per level and "M/T levels cleared".
class BotClearsEveryLevel : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BotClearsEveryLevel, InTheShard) {
    const auto [from, to] = GetParam();
    const ProgramRun r =
        runProgram("--autoplay --all-levels --from " + std::to_string(from) + " --to " + std::to_string(to));
    const int total = to - from + 1;
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(std::to_string(total) + "/" + std::to_string(total) + " levels cleared\n"),
              std::string::npos)
        << r.out;
    for (int n = from; n <= to; ++n)
        EXPECT_NE(r.out.find("level " + std::to_string(n) + " cleared in "), std::string::npos)
            << "level " << n;
}

/// Twenty levels a shard: each shard stays well within two minutes under the sanitizers.
std::vector<std::pair<int, int>> shards() {
    std::vector<std::pair<int, int>> out;
    for (int from = 1; from <= 180; from += 20) out.emplace_back(from, from + 19);
    return out;
}

/// Endless mode under fixed seeds: the bot plays until it fails and gets past stage 3.
class BotPlaysEndless : public ::testing::TestWithParam<int> {};

TEST_P(BotPlaysEndless, PastTheThirdStage) {
    const ProgramRun r = runProgram("--autoplay --endless --seed " + std::to_string(GetParam()));
    EXPECT_EQ(r.code, 0) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("^endless score ([0-9]+), stage ([0-9]+)\n$"))) << r.out;
    const int score = std::stoi(m[1]), stage = std::stoi(m[2]);
    EXPECT_GE(stage, 3) << r.out;
    EXPECT_GE(score, 10 * stage - 5) << "a stage comes with its score";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotPlaysEndless, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(AllLevels, BotClearsEveryLevel, ::testing::ValuesIn(shards()), [](const auto& info) {
    return "Levels" + std::to_string(info.param.first) + "To" + std::to_string(info.param.second);
});

}  // namespace
