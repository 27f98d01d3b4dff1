#pragma once
// Each level's trim: added to its planned intensity (Curve.cpp) so that the
// human-like player clears it about as often as the target curve asks. The
// trims are measured, not designed: `levelgen --tune REPORT FILE TRIALS`
// writes the table (LevelTrims.inc) from a difficulty report and every trial
// before it, and scripts/tune-levels runs as many rounds of measuring and
// trimming as it is asked to.
#include "game/bot/BotRunner.h"

#include <optional>
#include <string>
#include <vector>

/// The largest trim either way: enough to take a planned level from the
/// bottom of the intensity's range to its top.
inline constexpr float kLargestTrim = 1.f;

/// Level n's trim (0 for a level the table does not hold).
float levelTrim(int n);

/// One level measured under one trim.
struct TrimTrial {
    int level = 0;
    float trim = 0;
    int attempts = 0;
    int cleared = 0;
};

/// A report's levels as trials under the trims they were written with.
std::vector<TrimTrial> trialsOf(const std::vector<LevelReport>& reports);

/// The trials file: one "level trim attempts cleared" line per trial.
std::string trialsText(const std::vector<TrimTrial>& trials);
/// Reads a trials file's text; nothing, with `problem` naming the line that
/// is wrong, when it is not one.
std::optional<std::vector<TrimTrial>> parseTrials(const std::string& text, std::string& problem);

/// The trim to try next on `level`, now at `current`, from every trial of
/// it. Trials at the same trim count together. A clear rate within chance
/// of the target keeps the trim. Otherwise the next trim lies between the
/// hardest trim still cleared too often and the easiest cleared too rarely,
/// where the line through them meets the target; with only one side known
/// it steps from the furthest trial by how far that one was off. A level
/// cleared more often than the target is never trimmed above a ceiling that
/// keeps the first levels gentle (0 for a target of 90 % or more, none from
/// 80 %).
float nextTrim(int level, float current, const std::vector<TrimTrial>& trials);

/// The table after one more round, as the text of LevelTrims.inc.
std::string tunedTrimsText(const std::vector<TrimTrial>& trials);
