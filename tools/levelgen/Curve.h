#pragma once
// The difficulty curve of the authored levels: which features each stretch of
// levels brings in and how hard its wheels are. docs/levels.md shows the
// same curve as a table.

#include "game/core/Definitions.h"

/// Level n (1 to 180) under its trim (LevelTrims.h), the same every time.
LevelData designLevel(int n);
/// Level n under `trim` instead. A higher trim makes the same wheels, only
/// faster, with shorter periods and more often with reversals, slow-downs,
/// rings and pre-placed pins.
LevelData designLevel(int n, float trim);
/// The endless stages.
InfinteModeData designEndless();
/// The share of attempts a player should clear level n (1 to 180) with
/// its three hearts: a gentle start, a slow fall, and a harder level at
/// every tenth. The human-like player's report is tuned against it.
float targetClearRate(int n);
