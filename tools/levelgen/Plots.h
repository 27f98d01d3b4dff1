#pragma once
// The difficulty curve drawn as plots for docs/levels.md: one SVG line chart
// per measure, level 1 to 180 along the bottom.
#include <string>
#include <vector>

/// A line chart of `values` (entry k is level k + 1), titled, as SVG text.
std::string linePlotSvg(const std::string& title, const std::vector<float>& values);

/// One line of a chart: its values (entry k is level k + 1), its colour, its
/// name in the legend ("" for none), drawn dashed or solid.
struct PlotLine {
    std::vector<float> values;
    std::string colour;
    std::string label;
    bool dashed = false;
};
/// Several lines in one chart, the value axis up to at least `top`.
std::string linesPlotSvg(const std::string& title, const std::vector<PlotLine>& lines, float top = 0);

/// Draws the difficulty report in `reportPath` (DifficultyReport.h) into the
/// SVG file `path`: the clear rate per level beside the target curve; prints
/// its table per range of levels. False, with a message, when the report
/// cannot be read or the plot written.
bool writeClearRatePlot(const std::string& path, const std::string& reportPath);

/// Writes the curve's plots (speed, parts, obstacle rings, pre-placed pins,
/// and the bot's time per throw as it plays the levels in `assetsRoot`) into
/// `folder` as levels-<measure>.svg. False, with a message, on failure.
bool writeCurvePlots(const std::string& folder, const std::string& assetsRoot);
