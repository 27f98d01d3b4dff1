#pragma once
// The level progress kept in the encrypted store, read once per run: the
// first read of each value fills its cache in GameLevelState, later reads use
// the cache, and a write goes to the store and then to the cache. A value
// changed in the store by other means is not seen until the next run.

struct Prefs {
    /// The highest level reached, 1 to 181 ("unlocked_level").
    static int unlockedLevel();
    static void setUnlockedLevel(int value);
    /// Levels completed or skipped, plus one ("played_level").
    static int playedLevel();
    static void setPlayedLevel(int value);
    /// Makes both values at least 1 on a fresh install; run by the main menu
    /// when it first runs.
    static void OnInitialize();
};
