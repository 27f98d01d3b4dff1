#pragma once
// Level progress: which level an attempt plays, loading its definition, the
// current wheel definition, and the step forward when a level is cleared or
// skipped. The level flow controller (Levelhandler) calls these.

#include "game/core/DefinitionFiles.h"

#include <string>

struct LevelProgress {
    /// The highest level unlocked, or once every authored level is cleared
    /// (unlocked level 181) a random one.
    static int ChooseLevel();
    /// A level drawn uniformly from 1 to 180, never GameLevelState::currentLevel.
    static int GetRandomLevel();
    /// What Levelhandler does when it is created: chooses the level, sets
    /// currentLevel and currentSubLevel = 0, and loads "Levels/Level" + n from
    /// `root`. A broken or missing definition comes back with its problems
    /// (also logged) and an empty level.
    static Loaded<LevelData> ChooseAndLoadLevel(const std::string& root = assetsRoot());
    /// Makes sub-level currentSubLevel of `levelData` the current wheel
    /// definition and sets maxSubLevel; past the last sub-level nothing changes.
    static void LoadData(const LevelData& levelData);
    /// A level cleared or skipped: the unlocked level rises up to 181 and the
    /// played-level counter always rises.
    static void AdvanceProgress();
};
