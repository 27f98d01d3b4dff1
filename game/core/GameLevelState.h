#pragma once
// The level state of the run: one copy for the whole run, surviving scene
// loads, starting from the values below each time the app starts. Every play
// component reads it.

#include "game/core/Definitions.h"

#include <optional>

struct GameLevelState {
    /// The level being played, 1 to 180; 0 at the start of the run.
    static inline int currentLevel = 0;
    /// Wheels of the level created so far: k + 1 while sub-level k is in play.
    static inline int currentSubLevel = 0;
    /// Sub-levels of the current level, set by LoadData.
    static inline int maxSubLevel = 0;
    /// Pins stuck in the current wheel, pre-placed pins included.
    static inline int pinSubCount = 0;
    /// Cached "unlocked_level"; -1 until read (see Prefs).
    static inline int unlockedLevel = -1;
    /// Cached "played_level"; -1 until read (see Prefs).
    static inline int playedLevel = -1;
    /// One more than the number of authored levels.
    static constexpr int TOTALLEVELS = 181;
    /// The definition of the wheel in play or being created; none before the
    /// first wheel of the run.
    static inline std::optional<WheelProprties> wheelProprties;

    /// Back to the values of a fresh start (a new run; tests).
    static void resetForNewRun();
};
