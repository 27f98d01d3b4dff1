#pragma once
// Each level's trim: added to its planned intensity (Curve.cpp) so that the
// human-like player clears it about as often as the target curve asks. The
// trims are measured, not designed: `levelgen --tune REPORT FILE` writes the
// table (LevelTrims.inc) from a difficulty report, and scripts/tune-levels
// runs as many rounds of measuring and trimming as it is asked to.
#include "game/bot/BotRunner.h"

#include <string>
#include <vector>

/// Level n's trim (0 for a level the table does not hold).
float levelTrim(int n);

/// The table after one more round, as the text of LevelTrims.inc: each trim
/// moved by how far the level's clear rate in `reports` lies from the
/// target (a level cleared too often gets harder), within ±0.6.
std::string tunedTrimsText(const std::vector<LevelReport>& reports);
