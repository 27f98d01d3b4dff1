// The game's own cost per frame in busy play: the bot clears level 135 and
// goes on through its end screens into level 136 (16 parts, two obstacle
// rings); none of that is counted. Once level 136's first wheel has been set
// up, --frames frames of play are measured. Headless by default; with --graphics it draws
// offscreen (SDL_VIDEODRIVER=offscreen is set unless given) and also reports
// what the renderer sent.
//
//   bench_play_frame [--frames 600] [--graphics]
//
// Per frame, median over the measured frames (mean where it says so):
//   frame_ms         wall time of the whole frame, present included;
//                    headless this is all game work (update, physics, UI,
//                    the bot's taps), with no driver in it
//   plan_ms          the renderer's own work on the draws: gathering,
//                    sorting, batching (graphics only)
//   submit_ms        issuing the scene's GL calls (with a software driver,
//                    its vertex stage); the driver, not the game
// The game's own CPU per frame, driver excluded, is headless frame_ms plus
// plan_ms.
//   allocations      heap allocations (operator new) during the frame, mean;
//                    in steady play the goal is 0
//   layout_passes    UI layout passes of all canvases run and skipped (a
//                    canvas whose layout has nothing to do skips its pass)
//   draw_calls       scene + UI draw calls
//   vertices         vertices through the vertex stage: scene meshes' indices
//                    (their triangles share none), lines' strip points and
//                    particles' corners, plus UI quads × 4
#include "engine/object/World.h"
#include "engine/platform/App.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/bot/BotRunner.h"
#include "game/core/GameLevelState.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/Scenes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions, over malloc and
// free (GCC cannot tell that they are a matched pair once inlined).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 600;
    bool graphics = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atol(argv[++i]);
        if (std::strcmp(argv[i], "--graphics") == 0) graphics = true;
    }
    if (graphics) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string dir = (std::filesystem::temp_directory_path() / "pw-play-frame-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::fprintf(stderr, "play_frame: cannot make a data folder under %s\n", dir.c_str());
        return 1;
    }
    pw::SettingsSources sources;
    sources.args = {"--mute", "--data", dir, "--network", "offline", "--seed", "1"};
    if (!graphics) sources.args.push_back("--headless");
    sources.programPath = pw::currentProgramPath();

    std::vector<double> frameMs, planMs, submitMs, allocs, draws, vertices;
    long passesRun = 0, passesSkipped = 0;
    {
        pw::App app(pw::resolveSettings(sources), pw::AppConfig{registerGameScenes, kGamePlaySceneName});
        app.open();
        // Level 136's first wheel takes about a second to come in.
        constexpr int kSettleFrames = 60;
        int settled = 0;
        bool measuring = false;
        BotRunner runner(
            app.world(),
            [&] {
                const long allocsBefore = allocations.load();
                const auto start = std::chrono::steady_clock::now();
                const bool open = app.frame();
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                const long allocated = allocations.load() - allocsBefore;
                if (!measuring) return open;
                if (settled < kSettleFrames) {
                    if (GameLevelState::currentLevel == 136) ++settled;
                    return open;
                }
                int calls = 0, verts = 0;
                if (auto* r = app.world().system<pw::Renderer>()) {
                    planMs.push_back(r->lastFrameStats().planMilliseconds);
                    submitMs.push_back(r->lastFrameStats().submitMilliseconds);
                    calls += r->lastFrameStats().drawCalls;
                    verts += r->lastFrameStats().vertices;
                }
                if (auto* ui = app.world().system<pw::ui::UiSystem>()) {
                    if (frameMs.empty()) passesRun = -ui->layoutPassesRun(), passesSkipped = -ui->layoutPassesSkipped();
                    if (long(frameMs.size()) + 1 == frames)
                        passesRun += ui->layoutPassesRun(), passesSkipped += ui->layoutPassesSkipped();
                    calls += ui->lastDrawCalls();
                    if (graphics) verts += int(ui->drawList().size()) * 4;
                }
                frameMs.push_back(ms);
                allocs.push_back(double(allocated));
                draws.push_back(calls);
                vertices.push_back(verts);
                // Enough measured: ending the run as a closed window would.
                return open && long(frameMs.size()) < frames;
            },
            RunnerOptions{});
        runner.playLevel(135);
        measuring = true;
        runner.playOn(0, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("%s, %zu frames of level 136 with the bot\n", graphics ? "offscreen" : "headless", frameMs.size());
    std::printf("frame_ms     %8.3f median\n", median(frameMs));
    std::printf("allocations  %8.1f mean, %.0f median\n", mean(allocs), median(allocs));
    std::printf("layout_passes %ld run, %ld skipped\n", passesRun, passesSkipped);
    if (graphics) {
        std::printf("plan_ms      %8.3f median\n", median(planMs));
        std::printf("submit_ms    %8.3f median\n", median(submitMs));
        std::printf("draw_calls   %8.0f median\n", median(draws));
        std::printf("vertices     %8.0f median\n", median(vertices));
    }
    return 0;
}
