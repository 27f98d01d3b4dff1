// Headless simulation speed: the solver bot plays levels 1 to 20 through the
// whole game (play scene, physics, tweens, UI, stores) at a fixed 1/60 s
// frame, as fast as the machine runs it. Reports simulated seconds per wall
// second (the goal is at least 500) and the levels' results.
//
//   bench_sim_speed [--from A] [--to B]
#include "engine/object/World.h"
#include "engine/platform/App.h"
#include "game/bot/BotRunner.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/Scenes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    int from = 1, to = 20;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--from") == 0) from = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--to") == 0) to = std::atoi(argv[i + 1]);
    }
    std::string dir = (std::filesystem::temp_directory_path() / "pw-sim-speed-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::fprintf(stderr, "sim_speed: cannot make a data folder under %s\n", dir.c_str());
        return 1;
    }
    pw::SettingsSources sources;
    sources.args = {"--headless", "--mute", "--data", dir, "--network", "offline"};
    sources.programPath = pw::currentProgramPath();
    int failed = 0;
    double simulated = 0, wall = 0;
    {
        pw::App app(pw::resolveSettings(sources), pw::AppConfig{registerGameScenes, kGamePlaySceneName});
        app.open();
        BotRunner runner(
            app.world(), [&app] { return app.frame(); }, RunnerOptions{});
        const auto start = std::chrono::steady_clock::now();
        for (int level = from; level <= to; ++level) {
            const LevelResult r = runner.playLevel(level);
            simulated += r.simulatedSeconds;
            if (!r.cleared) ++failed;
            std::printf("level %3d  %s in %d attempts, %6.1f s simulated\n", level,
                        r.cleared ? "cleared" : "NOT cleared", r.attempts, r.simulatedSeconds);
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("levels %d-%d: %.1f s simulated in %.2f s wall: %.0f x real time\n", from, to, simulated,
                wall, wall > 0 ? simulated / wall : 0);
    return failed == 0 ? 0 : 1;
}
