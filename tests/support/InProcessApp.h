#pragma once
// The real game app opened inside a test, on a chosen scene, at 360 × 640 (or a size given)
// under a fixed seed: headless, or drawn by SDL's offscreen driver. Tests
// then run its World frame by frame with a fixed frame time.

#include "engine/platform/App.h"
#include "game/scenes/Scenes.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace pwtest {

inline std::unique_ptr<pw::App> openApp(const std::string& scene, const std::string& dataDir, bool headless,
                                        const std::string& windowSize = "360x640") {
    std::vector<std::string> args = {"--scene",       scene,      "--data", dataDir,
                                     "--window-size", windowSize, "--seed", "7"};
    if (headless)
        args.push_back("--headless");
    else
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    pw::SettingsSources sources;
    sources.args = args;
    sources.programPath = pw::currentProgramPath();
    auto app = std::make_unique<pw::App>(pw::resolveSettings(sources), pw::AppConfig{registerGameScenes, kFirstScene, kWindowIcon});
    app->open();
    return app;
}

}  // namespace pwtest
