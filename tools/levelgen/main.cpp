// levelgen: writes the 180 authored levels and the endless definition into
// <assets>/levels/, the same files every run, and checks them; with --plots,
// also draws the curve for docs/levels.md; with --report, draws the human-
// like player's difficulty report (pinwheel --autoplay=human --report, see
// scripts/difficulty-report) beside the target curve into SVG, and prints
// its table.
// With --tune, writes the level trims one round on from a report into
// LevelTrims.inc (LevelTrims.h) instead, and nothing else; given a trials
// file, it adds the report's levels to it under the trims they were made
// with and tunes from every trial there.
//   levelgen [assets-folder] [--plots DOCS_FOLDER] [--report FILE SVG]   (default: assets)
//   levelgen --tune REPORT TRIMS_FILE [TRIALS_FILE]

#include "Curve.h"
#include "LevelTrims.h"
#include "Plots.h"

#include "engine/platform/base/DataFile.h"
#include "game/bot/DifficultyReport.h"
#include "game/core/DefinitionFiles.h"
#include "game/core/LevelCheck.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::cerr << "levelgen: cannot write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = "assets", plots, report, reportPlot, tuneFrom, trimsFile, trialsFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plots" && i + 1 < argc) plots = argv[++i];
        else if (arg == "--tune" && i + 2 < argc) {
            tuneFrom = argv[++i];
            trimsFile = argv[++i];
            if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) trialsFile = argv[++i];
        } else if (arg == "--report" && i + 2 < argc) {
            report = argv[++i];
            reportPlot = argv[++i];
        }
        else if (arg.rfind("--", 0) != 0) root = arg;
        else {
            std::cerr << "usage: levelgen [assets-folder] [--plots DOCS_FOLDER] [--report FILE SVG]\n"
                         "       levelgen --tune REPORT TRIMS_FILE [TRIALS_FILE]\n";
            return 2;
        }
    }
    if (!tuneFrom.empty()) {
        std::string problem;
        const auto reports = readReport(tuneFrom, problem);
        if (!reports) {
            std::cerr << "levelgen: " << tuneFrom << ": " << problem << "\n";
            return 1;
        }
        std::vector<TrimTrial> trials;
        if (!trialsFile.empty() && std::filesystem::exists(trialsFile)) {
            const std::optional<std::string> text = pw::readDataFile(trialsFile, &problem);
            std::optional<std::vector<TrimTrial>> earlier;
            if (text) earlier = parseTrials(*text, problem);
            if (!earlier) {
                std::cerr << "levelgen: " << trialsFile << ": " << problem << "\n";
                return 1;
            }
            trials = std::move(*earlier);
        }
        const std::vector<TrimTrial> latest = trialsOf(*reports);
        trials.insert(trials.end(), latest.begin(), latest.end());
        if (!trialsFile.empty() && !pw::replaceDataFile(trialsFile, trialsText(trials), &problem)) {
            std::cerr << "levelgen: cannot write " << trialsFile << ": " << problem << "\n";
            return 1;
        }
        return writeFile(trimsFile, tunedTrimsText(trials)) ? 0 : 1;
    }

    std::error_code ec;
    std::filesystem::create_directories(root + "/levels", ec);
    if (ec) {
        std::cerr << "levelgen: cannot create " << root << "/levels: " << ec.message() << "\n";
        return 1;
    }
    for (int n = 1; n <= kAuthoredLevelCount; ++n)
        if (!writeFile(definitionFile(root, levelAssetPath(n)), definitionText(toJson(designLevel(n)))))
            return 1;
    if (!writeFile(definitionFile(root, kEndlessAssetPath), definitionText(toJson(designEndless()))))
        return 1;

    const std::vector<std::string> problems = checkLevels(root);
    for (const std::string& line : problems) std::cerr << line << "\n";
    if (!problems.empty()) return 1;
    // The plots come after the files: the bot plays what was just written.
    if (!plots.empty() && !writeCurvePlots(plots, root)) return 1;
    if (!report.empty() && !writeClearRatePlot(reportPlot, report)) return 1;
    std::cout << "levelgen: wrote " << kAuthoredLevelCount << " levels and the endless definition to " << root
              << "/levels\n";
    return 0;
}
