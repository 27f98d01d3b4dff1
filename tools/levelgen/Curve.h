#pragma once
// The difficulty curve of the authored levels: which features each stretch of
// levels brings in and how hard its wheels are. docs/levels.md shows the
// same curve as a table.

#include "game/core/Definitions.h"

/// Level n (1 to 180), the same every time.
LevelData designLevel(int n);
/// The endless stages.
InfinteModeData designEndless();
