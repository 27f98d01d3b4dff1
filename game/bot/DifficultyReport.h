#pragma once
// The difficulty report: how the human-like player fared on each level over
// a set number of seeded attempts (BotRunner::measureLevel). Written by
// `pinwheel --autoplay=human --all-levels --report PATH` and by levelgen,
// which draws it beside the curve it aims for. The file is plain text, one
// line per level under a header line:
//
//   level attempts cleared revived hearts-lost gave-up hung lost-pins seconds
//
// (whole numbers separated by one space; seconds with one decimal).
#include "game/bot/BotRunner.h"

#include <optional>
#include <string>
#include <vector>

namespace pw {
struct Settings;
}

/// The human-like player's timing from the settings.
HumanTiming humanTiming(const pw::Settings& settings);

/// "level 12: cleared 17/20 (85 %), 0.9 hearts lost per clear, 1 only with the revive".
std::string reportLine(const LevelReport& report);

/// The report as the file holds it.
std::string reportText(const std::vector<LevelReport>& reports);
/// Writes the report to `path` in one piece; false, with a message, when it cannot.
bool writeReport(const std::vector<LevelReport>& reports, const std::string& path);
/// Reads a report's text; nothing, with `problem` saying which line is wrong
/// and how, when it is not one.
std::optional<std::vector<LevelReport>> parseReport(const std::string& text, std::string& problem);
/// Reads the report file at `path`; nothing, with `problem` set, when it
/// cannot be read or is not a report.
std::optional<std::vector<LevelReport>> readReport(const std::string& path, std::string& problem);
