/*
 * Turns the command line's settings into bot play and an exit code. One reader parses and
 * cross-checks the flags, and both entry points use it, so the early check and the run itself
 * accept the same command lines. The run then takes one branch: endless runs, a measured report, a
 * single level, a range of levels, or open-ended play. The players advance the program by calling
 * back into the app for each frame. Results go to stdout as each run or level ends, and problems
 * with flags go to stderr.
 */
#include "game/bot/AutoplayMode.h"

#include "engine/object/World.h"
#include "engine/platform/App.h"
#include "engine/platform/base/Log.h"
#include "game/bot/Bot.h"
#include "game/bot/BotRunner.h"
#include "game/bot/DifficultyReport.h"
#include "game/bot/EndlessRun.h"
#include "engine/render/Image.h"
#include "game/core/GameLevelState.h"
#include "game/scenes/GamePlayScene.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kLastLevel = GameLevelState::TOTALLEVELS - 1;

/// The whole number given to --name, within [lowest, highest]; a message and
/// nothing when it is missing or out of range.
std::optional<int> numberFlag(const pw::Settings& s, const char* name, int fallback, int lowest,
                              int highest) {
    // The fallback is returned without a range check, so a caller can pass a value no user could
    // give, as --level does with 0.
    auto it = s.extra.find(name);
    if (it == s.extra.end()) return fallback;
    const std::string& text = it->second;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing the end pointer refuses trailing text: "12x" parses as 12 but stops before the x.
    // Empty text and numbers too big for an int come back as an error code.
    if (ec != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
        std::fprintf(stderr, "pinwheel: --%s needs a whole number from %d to %d, not \"%s\"\n", name, lowest,
                     highest, text.c_str());
        return std::nullopt;
    }
    return value;
}

void printResult(const LevelResult& r) {
    if (r.cleared)
        std::printf("level %d cleared in %d attempts\n", r.level, r.attempts);
    else
        std::printf("level %d not cleared after %d attempts\n", r.level, r.attempts);
    // Flushed so that each line appears at once even when stdout is a pipe or a file, which is
    // normally buffered in blocks.
    std::fflush(stdout);
}

}  // namespace

namespace {

// The order of the fields matters: readFlags fills them by position and autoplayMode unpacks them
// by position, so a new or moved field means changing all three places.
struct AutoplayFlags {
    int attempts = 10, level = 0, from = 1, to = kLastLevel;
    bool allLevels = false;
    int runs = 1;
    PlayerKind player = PlayerKind::Solver;
};

/// The mode's flags, or a message and nothing when one is out of range or
/// two do not go together.
std::optional<AutoplayFlags> readFlags(const pw::Settings& s) {
    const auto attempts = numberFlag(s, "attempts", 10, 1, 1000);
    // 0 stands for "no level named"; later code tests level > 0.
    const auto level = numberFlag(s, "level", 0, 1, kLastLevel);
    const auto from = numberFlag(s, "from", 1, 1, kLastLevel);
    const auto to = numberFlag(s, "to", kLastLevel, 1, kLastLevel);
    const auto runs = numberFlag(s, "runs", 1, 1, 1000);
    // Tested only after all five are read, so one run reports every bad number.
    if (!attempts || !level || !from || !to || !runs) return std::nullopt;
    const bool allLevels = s.hasExtra("all-levels");
    if (allLevels && s.hasExtra("level")) {
        std::fprintf(stderr, "pinwheel: --level and --all-levels cannot run together\n");
        return std::nullopt;
    }
    // Also keeps the range from being empty, so the level count worked out from it is at least 1.
    if (*from > *to) {
        std::fprintf(stderr, "pinwheel: --from %d comes after --to %d\n", *from, *to);
        return std::nullopt;
    }
    PlayerKind player = PlayerKind::Solver;
    // A bare --autoplay has an empty value and keeps the solver.
    if (auto it = s.extra.find("autoplay"); it != s.extra.end() && !it->second.empty()) {
        if (it->second == "human")
            player = PlayerKind::Human;
        else if (it->second != "solver") {
            std::fprintf(stderr, "pinwheel: --autoplay=%s: the players are solver and human\n", it->second.c_str());
            return std::nullopt;
        }
    }
    if (player == PlayerKind::Human && s.hasExtra("endless")) {
        std::fprintf(stderr, "pinwheel: the human-like player plays level mode only, not --endless\n");
        return std::nullopt;
    }
    if (s.hasExtra("report") && !allLevels && !s.hasExtra("level")) {
        std::fprintf(stderr, "pinwheel: --report goes with --level or --all-levels\n");
        return std::nullopt;
    }
    return AutoplayFlags{*attempts, *level, *from, *to, allLevels, *runs, player};
}

}  // namespace

int autoplayCheck(const pw::Settings& s) {
    return readFlags(s) ? pw::kExitOk : pw::kExitUsage;
}

int autoplayMode(pw::App& app) {
    const pw::Settings& s = app.settings();
    const std::optional<AutoplayFlags> flags = readFlags(s);
    if (!flags) return pw::kExitUsage;
    const auto [attempts, level, from, to, allLevels, runs, player] = *flags;

    if (s.hasExtra("endless")) {
        std::vector<EndlessResult> results;
        for (int k = 0; k < runs; ++k) {
            const uint32_t seed = s.seed + uint32_t(k);
            const EndlessResult r = playEndless(app.world(), [&app] { return app.frame(); }, seed);
            if (runs > 1) std::printf("seed %u: ", seed);
            std::printf("endless score %d, stage %d", r.score, r.stage);
            if (runs > 1) std::printf(" (%ld throws, %.0f s)", r.throws, r.seconds);
            std::printf("\n");
            std::fflush(stdout);
            results.push_back(r);
        }
        // Drawn once, after the last run, from all the results. Scores never affect the exit code;
        // only a failed write does.
        if (auto plot = s.extra.find("plot"); plot != s.extra.end() && !pw::writePngAtomic(plotEndlessRuns(results), plot->second))
            return pw::kExitFailure;
        return pw::kExitOk;
    }

    RunnerOptions options;
    options.player = player;
    options.human = humanTiming(s);
    options.maxAttempts = attempts;
    options.seed = s.seed;
    // Every throw and its forecast in the log, for tuning the bot.
    options.verbose = std::getenv("PINWHEEL_BOT_VERBOSE") != nullptr;
    // Each failed attempt as a replay anyone can watch (--replay FILE).
    if (auto folder = s.extra.find("failed-replays"); folder != s.extra.end()) {
        options.attemptStarting = [&app](int, int, uint32_t seed) {
            app.startRecording(seed, kGamePlaySceneName);
        };
        // The folder name is copied into the callback, while the app is held by reference and
        // outlives the runner.
        options.attemptEnded = [&app, dir = folder->second](int level, int attempt, bool cleared) {
            // Stopped before the outcome is looked at, so a cleared attempt's recording ends too;
            // its text is just dropped.
            const std::string replay = app.stopRecording();
            if (cleared) return;
            const std::string path = fmt::format("{}/level-{}-attempt-{}.replay", dir, level, attempt);
            std::error_code ec;
            // An error here is not reported by itself: if the folder is missing, the file cannot
            // open and the flush test below logs the warning.
            std::filesystem::create_directories(dir, ec);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << replay;
            if (!out.flush()) pw::log::warn("cannot write the replay {}", path);
            else pw::log::info("bot: level {} attempt {} failed: {}", level, attempt, path);
        };
    }
    BotRunner runner(
        app.world(), [&app] { return app.frame(); }, options);

    // Must come before the single-level and range branches, because a report always has one of
    // their flags set too and they would return first.
    if (auto report = s.extra.find("report"); report != s.extra.end()) {
        // The difficulty report: a set number of attempts of each level.
        std::vector<LevelReport> reports;
        // With --level 7 this runs from 7 to 7; otherwise it covers from to to. A closed window
        // ends it between levels, and the report then holds the levels measured so far.
        for (int n = level > 0 ? level : from; n <= (level > 0 ? level : to) && !runner.windowClosed(); ++n) {
            reports.push_back(runner.measureLevel(n, attempts));
            std::printf("%s\n", reportLine(reports.back()).c_str());
            std::fflush(stdout);
        }
        if (!writeReport(reports, report->second)) return pw::kExitFailure;
        // Only hung attempts and lost pins fail the report; a level that was never cleared does
        // not.
        long faults = 0;
        for (const LevelReport& r : reports) faults += r.hung + r.lostPins;
        return faults == 0 ? pw::kExitOk : pw::kExitFailure;
    }
    if (level > 0) {
        const LevelResult r = runner.playLevel(level);
        printResult(r);
        return r.cleared ? pw::kExitOk : pw::kExitFailure;
    }
    if (allLevels) {
        int cleared = 0;
        for (int n = from; n <= to && !runner.windowClosed(); ++n) {
            const LevelResult r = runner.playLevel(n);
            printResult(r);
            cleared += r.cleared ? 1 : 0;
        }
        // Counted from the range asked for, not the levels played: with 3 to 5 and the window
        // closed after two clears, it prints 2/3 and the exit code is a failure.
        const int total = to - from + 1;
        std::printf("%d/%d levels cleared\n", cleared, total);
        return cleared == total ? pw::kExitOk : pw::kExitFailure;
    }
    runner.playOn(s.frames, app.platform().hasGraphics() ? 2.f : 0.f);
    return pw::kExitOk;
}
