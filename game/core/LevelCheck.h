#pragma once
// The level checker: every limit the game's code puts on the definition data,
// checked over the shipped files. Used by tools/levelcheck and by
// `pinwheel --check-levels`. Each problem is one line: the file, the field
// path and what is wrong. No lines: the content is sound.

#include "game/core/Definitions.h"

#include <string>
#include <vector>

inline constexpr int kAuthoredLevelCount = 180;

/// Checks Level1 … Level`levelCount` and the endless definition under `assetsRoot`.
std::vector<std::string> checkLevels(const std::string& assetsRoot, int levelCount = kAuthoredLevelCount);

/// The limits on one loaded level; `file` names it in the lines.
std::vector<std::string> checkLevel(const LevelData& level, const std::string& file);
/// The limits on the loaded endless definition.
std::vector<std::string> checkEndless(const InfinteModeData& endless, const std::string& file);
