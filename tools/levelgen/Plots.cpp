#include "Plots.h"

#include "Curve.h"

#include "engine/platform/App.h"
#include "engine/platform/base/Log.h"
#include "game/bot/Bot.h"
#include "game/bot/BotRunner.h"
#include "game/core/LevelCheck.h"
#include "game/core/WheelTemplates.h"
#include "game/scenes/Scenes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <stdlib.h>

namespace {

constexpr int kWidth = 720, kHeight = 240;
constexpr int kLeft = 48, kRight = 16, kTop = 32, kBottom = 32;

// A round step for the value axis: 1, 2 or 5 times a power of ten.
float niceStep(float top) {
    const float rough = top / 4.f;
    const float power = std::pow(10.f, std::floor(std::log10(std::max(rough, 1e-3f))));
    for (const float m : {1.f, 2.f, 5.f, 10.f})
        if (m * power >= rough) return m * power;
    return 10.f * power;
}

namespace fs = std::filesystem;

// An assets folder of the levels in `levelsRoot` and the art of the build
// this tool belongs to (build/<dir>/tools/levelgen → build/<dir>/assets),
// made of links in `folder`. False when the build has no assets folder.
bool linkAssets(const fs::path& folder, const std::string& levelsRoot) {
    const fs::path art = fs::path(pw::currentProgramPath()).parent_path().parent_path() / "assets";
    std::error_code ec;
    if (!fs::is_directory(art, ec)) return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(art, ec))
        if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), folder / entry.path().filename(), ec);
    fs::create_directory_symlink(fs::absolute(fs::path(levelsRoot) / "levels"), folder / "levels", ec);
    return !ec;
}

// How long the bot takes, on average, from one throw to the next as it plays
// each level in `levelsRoot` (headless, seed 0, on a saved game of its own):
// the time a player has to find each opening.
std::vector<float> botWaitingTimes(const std::string& levelsRoot) {
    std::string scratch = (fs::temp_directory_path() / "levelgen-bot-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return {};
    const fs::path assets = fs::path(scratch) / "assets", data = fs::path(scratch) / "data";
    std::vector<float> out;
    std::error_code ec;
    if (fs::create_directory(assets, ec) && linkAssets(assets, levelsRoot)) {
        pw::SettingsSources sources;
        sources.args = {"--headless", "--scene", "GamePlayScene", "--data",
                        data.string(), "--assets",  assets.string(), "--seed", "0"};
        sources.programPath = pw::currentProgramPath();
        pw::App app(pw::resolveSettings(sources), pw::AppConfig{registerGameScenes, kFirstScene});
        pw::log::setConsoleLevel(pw::log::Level::Warn);  // not a line per level
        try {
            app.open();
        } catch (const pw::AppError& e) {
            std::cerr << "levelgen: " << e.what() << "\n";
            fs::remove_all(scratch, ec);
            return {};
        }
        RunnerOptions options;
        BotRunner runner(app.world(), [&app] { return app.frame(); }, options);
        long throws = 0;
        for (int n = 1; n <= kAuthoredLevelCount; ++n) {
            const LevelResult r = runner.playLevel(n);
            const long thrown = runner.bot().stats().throws - throws;
            throws += thrown;
            out.push_back(thrown > 0 ? float(r.simulatedSeconds / double(thrown)) : 0.f);
        }
    }
    fs::remove_all(scratch, ec);
    return out;
}

}  // namespace

std::string linePlotSvg(const std::string& title, const std::vector<float>& values) {
    const float top = std::max(1.f, *std::max_element(values.begin(), values.end()));
    const float step = niceStep(top);
    const float axisTop = std::ceil(top / step) * step;
    const float plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    const size_t n = values.size();
    auto x = [&](size_t k) { return kLeft + plotW * (n > 1 ? float(k) / float(n - 1) : 0.f); };
    auto y = [&](float v) { return kTop + plotH * (1.f - v / axisTop); };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\" "
        "font-family=\"DejaVu Sans, sans-serif\" font-size=\"11\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        "<text x=\"{}\" y=\"20\" font-size=\"14\" font-weight=\"bold\" fill=\"#222\">{}</text>\n",
        kWidth, kHeight, kWidth, kHeight, kLeft, title);
    for (float v = 0; v <= axisTop + step * 0.01f; v += step)
        svg += fmt::format(
            "<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>"
            "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"#555\">{:g}</text>\n",
            kLeft, y(v), kWidth - kRight, y(v), kLeft - 6, y(v) + 4, v);
    for (size_t level = 1; level <= n; level += level == 1 ? 19 : 20)
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\" fill=\"#555\">{}</text>\n",
                           x(level - 1), kHeight - kBottom + 16, level);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"end\" fill=\"#555\">level</text>\n", kWidth - kRight,
                       kHeight - 4);
    std::string points;
    for (size_t k = 0; k < n; ++k) points += fmt::format("{:.1f},{:.1f} ", x(k), y(values[k]));
    svg += fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"#0072b2\" stroke-width=\"1.5\"/>\n</svg>\n",
                       points);
    return svg;
}

bool writeCurvePlots(const std::string& folder, const std::string& assetsRoot) {
    std::vector<float> speed, parts, rings, prePins;
    for (int n = 1; n <= kAuthoredLevelCount; ++n) {
        const LevelData level = designLevel(n);
        float fastest = 0, partCount = 0, ringCount = 0, pins = 0;
        for (const WheelProprties& w : level._WheelProprties) {
            fastest = std::max(fastest, w.WheelSpeed + 25.f);  // the wheel adds 25 to its definition's speed
            partCount += float(wheelTemplate(chooseWheelTemplate(w.CurrentWheelId, false, 1))->partCount);
            ringCount += float((w._InnerObstacles.Obstacleid > 0) + (w._OuterObstacles.Obstacleid > 0));
            pins += float(w.PrePinsCount);
        }
        speed.push_back(fastest);
        parts.push_back(partCount);
        rings.push_back(ringCount);
        prePins.push_back(pins);
    }
    const std::vector<float> waiting = botWaitingTimes(assetsRoot);
    if (waiting.size() != speed.size()) {
        std::cerr << "levelgen: the bot could not play the levels in " << assetsRoot
                  << " (the plots need the build's assets folder: build the assets first)\n";
        return false;
    }
    const struct {
        const char* file;
        std::string title;
        const std::vector<float>& values;
    } plots[] = {
        {"levels-speed.svg", "Fastest wheel of each level (degrees per second)", speed},
        {"levels-parts.svg", "Parts to fill in each level (all its wheels)", parts},
        {"levels-obstacles.svg", "Obstacle rings in each level", rings},
        {"levels-prepins.svg", "Pre-placed pins in each level", prePins},
        {"levels-bot-wait.svg", "The bot's mean time per throw in each level (seconds)", waiting},
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& p : plots) {
        const std::string path = folder + "/" + p.file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << linePlotSvg(p.title, p.values);
        if (!out.flush()) {
            std::cerr << "levelgen: cannot write " << path << "\n";
            return false;
        }
    }
    return true;
}
