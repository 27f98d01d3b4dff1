#pragma once
// The difficulty curve drawn as plots for docs/levels.md: one SVG line chart
// per measure, level 1 to 180 along the bottom.
#include <string>
#include <vector>

/// A line chart of `values` (entry k is level k + 1), titled, as SVG text.
std::string linePlotSvg(const std::string& title, const std::vector<float>& values);

/// Writes the curve's plots (speed, parts, obstacle rings, pre-placed pins,
/// and the bot's time per throw as it plays the levels in `assetsRoot`) into
/// `folder` as levels-<measure>.svg. False, with a message, on failure.
bool writeCurvePlots(const std::string& folder, const std::string& assetsRoot);
