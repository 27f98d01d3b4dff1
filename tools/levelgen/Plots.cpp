/*
 * Turns numbers per level into SVG line charts, and prints a difficulty report's summary as a
 * Markdown table. One route designs the levels afresh for their speeds, parts, rings and pins,
 * then has the bot play the level files on disk for its time per throw, so those files must
 * already hold the same design. The other route reads a saved report and sets its clear rates
 * beside the target curve. Both end in the same chart builder, which only returns text; the two
 * writers put it on disk and answer a failure with a message on std::cerr and false.
 */
#include "Plots.h"

#include "Curve.h"

#include "engine/platform/App.h"
#include "engine/platform/base/Log.h"
#include "game/bot/Bot.h"
#include "game/bot/BotRunner.h"
#include "game/bot/DifficultyReport.h"
#include "game/core/LevelCheck.h"
#include "game/core/WheelTemplates.h"
#include "game/scenes/Scenes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include <stdlib.h>

namespace {

// The margins hold the text: title and legend above the plot, level numbers below it, and the
// value labels, which end 6 units left of it.
constexpr int kWidth = 720, kHeight = 240;
constexpr int kLeft = 48, kRight = 16, kTop = 32, kBottom = 32;

// A round step for the value axis: 1, 2 or 5 times a power of ten.
float niceStep(float top) {
    // Aims at about four steps up the axis. For a top of 100, rough is 25 and power is 10, so 10
    // and 20 are too small and the step becomes 50. The floor of 1e-3 keeps log10 away from zero.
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
    // The build's own levels are left out so that the name is free for the link made below.
    for (const fs::directory_entry& entry : fs::directory_iterator(art, ec))
        if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), folder / entry.path().filename(), ec);
    // The target is made absolute because a relative link is resolved from the folder that holds
    // it, not from the working directory.
    fs::create_directory_symlink(fs::absolute(fs::path(levelsRoot) / "levels"), folder / "levels", ec);
    return !ec;
}

// How long the bot takes, on average, from one throw to the next as it plays
// each level in `levelsRoot` (headless, seed 0, on a saved game of its own):
// the time a player has to find each opening.
std::vector<float> botWaitingTimes(const std::string& levelsRoot) {
    std::string scratch = (fs::temp_directory_path() / "levelgen-bot-XXXXXX").string();
    // mkdtemp replaces the X's in scratch itself, so the paths built from it must come after this
    // call.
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
            // The throw count runs on from level to level, so what the earlier levels used is
            // taken off: a count going from 40 to 52 means 12 throws, and 30 simulated seconds
            // then give 2.5 per throw.
            const long thrown = runner.player().stats().throws - throws;
            throws += thrown;
            // A level without a throw still adds an entry, 0, so that entry k stays level k + 1.
            out.push_back(thrown > 0 ? float(r.simulatedSeconds / double(thrown)) : 0.f);
        }
    }
    // The block above has ended, so the app and the runner are gone before their folders are.
    // remove_all deletes the links themselves, not the art and levels they point to.
    fs::remove_all(scratch, ec);
    return out;
}

}  // namespace

std::string linePlotSvg(const std::string& title, const std::vector<float>& values) {
    return linesPlotSvg(title, {PlotLine{values, "#0072b2", "", false}});
}

// Title, colours and labels go into the markup as they are, so they must not hold characters such
// as & or <. Lines may differ in length: the longest sets the level axis and a shorter one stops
// early.
std::string linesPlotSvg(const std::string& title, const std::vector<PlotLine>& lines, float top) {
    size_t n = 0;
    for (const PlotLine& line : lines) {
        n = std::max(n, line.values.size());
        for (float v : line.values) top = std::max(top, v);
    }
    // Without values, or with only small ones, the axis still gets a height, so y() never divides
    // by zero.
    top = std::max(top, 1.f);
    const float step = niceStep(top);
    const float axisTop = std::ceil(top / step) * step;
    const float plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // Entry 0 lands at 48 and the last at 704; a single entry stays at the left edge instead of
    // dividing by zero.
    auto x = [&](size_t k) { return kLeft + plotW * (n > 1 ? float(k) / float(n - 1) : 0.f); };
    // SVG's y grows downwards, so the value is flipped: 0 lands at 208 and axisTop at 32.
    auto y = [&](float v) { return kTop + plotH * (1.f - v / axisTop); };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\" "
        "font-family=\"DejaVu Sans, sans-serif\" font-size=\"11\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        "<text x=\"{}\" y=\"20\" font-size=\"14\" font-weight=\"bold\" fill=\"#222\">{}</text>\n",
        kWidth, kHeight, kWidth, kHeight, kLeft, title);
    // The slack of a hundredth of a step keeps the top grid line when repeated float additions end
    // slightly above axisTop.
    for (float v = 0; v <= axisTop + step * 0.01f; v += step)
        svg += fmt::format(
            "<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>"
            "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"#555\">{:g}</text>\n",
            kLeft, y(v), kWidth - kRight, y(v), kLeft - 6, y(v) + 4, v);
    // Labels levels 1, 20, 40 and so on: the first stride is 19, the later ones 20.
    for (size_t level = 1; level <= n; level += level == 1 ? 19 : 20)
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\" fill=\"#555\">{}</text>\n",
                           x(level - 1), kHeight - kBottom + 16, level);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"end\" fill=\"#555\">level</text>\n", kWidth - kRight,
                       kHeight - 4);
    // The legend, right-aligned along the top, when the lines are named.
    float legendRight = float(kWidth - kRight);
    // Goes from the last line to the first because it starts at the right edge, so the names read
    // in the order of `lines`.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->label.empty()) continue;
        // The width is an estimate of 6.5 a character. A name of 17 characters takes 110.5, so its
        // sample stroke runs from 567.5 to 587.5 and the next name ends at 553.5.
        const float textWidth = 6.5f * float(it->label.size());
        svg += fmt::format(
            "<line x1=\"{:.1f}\" y1=\"16\" x2=\"{:.1f}\" y2=\"16\" stroke=\"{}\" stroke-width=\"2\"{}/>"
            "<text x=\"{:.1f}\" y=\"20\" text-anchor=\"end\" fill=\"#333\">{}</text>\n",
            legendRight - textWidth - 26, legendRight - textWidth - 6, it->colour,
            it->dashed ? " stroke-dasharray=\"5,3\"" : "", legendRight, it->label);
        legendRight -= textWidth + 40;
    }
    for (const PlotLine& line : lines) {
        std::string points;
        for (size_t k = 0; k < line.values.size(); ++k) points += fmt::format("{:.1f},{:.1f} ", x(k), y(line.values[k]));
        svg += fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"1.5\"{}/>\n", points,
                           line.colour, line.dashed ? " stroke-dasharray=\"5,3\"" : "");
    }
    return svg + "</svg>\n";
}

bool writeCurvePlots(const std::string& folder, const std::string& assetsRoot) {
    std::vector<float> speed, parts, rings, prePins;
    for (int n = 1; n <= kAuthoredLevelCount; ++n) {
        const LevelData level = designLevel(n);
        float fastest = 0, partCount = 0, ringCount = 0, pins = 0;
        for (const WheelProprties& w : level._WheelProprties) {
            fastest = std::max(fastest, w.WheelSpeed + 25.f);  // the wheel adds 25 to its definition's speed
            partCount += float(wheelTemplate(chooseWheelTemplate(w.CurrentWheelId, false, 1))->partCount);
            // Parts, rings and pins are summed over the level's wheels, unlike the speed, where
            // only the fastest wheel counts.
            ringCount += float((w._InnerObstacles.Obstacleid > 0) + (w._OuterObstacles.Obstacleid > 0));
            pins += float(w.PrePinsCount);
        }
        speed.push_back(fastest);
        parts.push_back(partCount);
        rings.push_back(ringCount);
        prePins.push_back(pins);
    }
    // The bot plays before anything is written, so a failure here leaves the plots in `folder` as
    // they were. Every failure in there yields an empty list, which the size check catches.
    const std::vector<float> waiting = botWaitingTimes(assetsRoot);
    if (waiting.size() != speed.size()) {
        std::cerr << "levelgen: the bot could not play the levels in " << assetsRoot
                  << " (the plots need the build's assets folder: build the assets first)\n";
        return false;
    }
    const struct {
        const char* file;
        std::string title;
        // Refers to the vectors above without copying them, so they must outlive this table.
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
        // Also catches a folder that could not be created, since the file then fails to open.
        // Plots written before the failing one stay.
        if (!out.flush()) {
            std::cerr << "levelgen: cannot write " << path << "\n";
            return false;
        }
    }
    return true;
}

bool writeClearRatePlot(const std::string& path, const std::string& reportPath) {
    std::string problem;
    const std::optional<std::vector<LevelReport>> reports = readReport(reportPath, problem);
    if (!reports) {
        std::cerr << "levelgen: " << reportPath << ": " << problem << "\n";
        return false;
    }
    PlotLine measured{{}, "#0072b2", "human-like player", false}, target{{}, "#d55e00", "target", true};
    for (int n = 1; n <= kAuthoredLevelCount; ++n) {
        target.values.push_back(100.f * targetClearRate(n));
        // A level the report does not hold is drawn at 0.
        float rate = 0;
        for (const LevelReport& r : *reports)
            if (r.level == n) rate = 100.f * r.clearRate();
        measured.values.push_back(rate);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The target comes first so that the measured line is painted over it; the 100 keeps the axis
    // at full percentage even when all rates are lower.
    out << linesPlotSvg("Levels cleared with three hearts (% of attempts)", {target, measured}, 100.f);
    if (!out.flush()) {
        std::cerr << "levelgen: cannot write " << path << "\n";
        return false;
    }
    // The table for docs/levels.md, a row per range of levels.
    std::cout << "| Levels | Cleared | Target | Furthest off | Hearts lost per clear | Cleared only with the revive |\n"
                 "|---|---|---|---|---|---|\n";
    // Rows cover ten levels up to 80 and twenty after that: 71–80 is followed by 81–100.
    for (int from = 1; from <= kAuthoredLevelCount; from += from <= 80 ? 10 : 20) {
        const int to = std::min(kAuthoredLevelCount, from + (from <= 80 ? 9 : 19));
        int attempts = 0, cleared = 0, revived = 0, clears = 0;
        long hearts = 0;
        float targetSum = 0, furthest = 0;
        for (const LevelReport& r : *reports) {
            if (r.level < from || r.level > to) continue;
            attempts += r.attempts;
            cleared += r.cleared;
            revived += r.clearedRevived;
            // Hearts are averaged over clears with and without the revive, while the Cleared
            // column counts only those without. With 200 attempts, 150 cleared, 10 revived and 80
            // hearts, the row shows 75 %, 0.50 and 5.0 %.
            clears += r.cleared + r.clearedRevived;
            hearts += r.heartsLostInClears;
            targetSum += targetClearRate(r.level);
            const float off = r.clearRate() - targetClearRate(r.level);
            // Compared by size but kept with its sign, so the table tells too easy (+) from too
            // hard (-).
            if (std::abs(off) > std::abs(furthest)) furthest = off;
        }
        // A range nobody attempted gets no row, which also keeps the divisions below from a zero
        // count.
        if (attempts == 0) continue;
        std::cout << fmt::format("| {}–{} | {:.0f} % | {:.0f} % | {:+.0f} | {:.2f} | {:.1f} % |\n", from, to,
                                 100.f * float(cleared) / float(attempts), 100.f * targetSum / float(to - from + 1),
                                 100.f * furthest, clears ? float(hearts) / float(clears) : 0.f,
                                 100.f * float(revived) / float(attempts));
    }
    // Level by level: how close the fit is, and the levels furthest off.
    std::vector<std::pair<float, int>> offs;
    for (const LevelReport& r : *reports)
        if (r.attempts > 0) offs.push_back({r.clearRate() - targetClearRate(r.level), r.level});
    // The plot is already written, so having nothing to summarise still counts as success.
    if (offs.empty()) return true;
    float squares = 0;
    int within10 = 0, within15 = 0, within20 = 0;
    // The bands are cumulative: offsets of +0.05 and -0.12 give 1 within 10 points, 2 within 15
    // and 2 within 20, with a root mean square of 9.2 points.
    for (const auto& [off, level] : offs) {
        squares += off * off;
        within10 += std::abs(off) <= 0.1f;
        within15 += std::abs(off) <= 0.15f;
        within20 += std::abs(off) <= 0.2f;
    }
    // Reorders offs by distance from the target, so its first five entries are the ones to name.
    std::sort(offs.begin(), offs.end(),
              [](const auto& a, const auto& b) { return std::abs(a.first) > std::abs(b.first); });
    std::string furthest;
    for (size_t i = 0; i < std::min<size_t>(5, offs.size()); ++i)
        furthest += fmt::format("{}{} ({:+.0f})", i ? ", " : "", offs[i].second, 100.f * offs[i].first);
    std::cout << fmt::format(
        "\nLevel by level: {} of {} within 10 points of the target, {} within 15, {} within 20; root mean "
        "square {:.1f} points; furthest off {}.\n",
        within10, offs.size(), within15, within20, 100.f * std::sqrt(squares / float(offs.size())), furthest);
    return true;
}
