/*
 * Picks the level to play, loads it, and records progress through Prefs. ChooseAndLoadLevel resets
 * the sub-level to 0, and LoadData then copies the wheel at the current sub-level into
 * GameLevelState.
 */
#include "game/core/LevelProgress.h"

#include "engine/platform/base/Log.h"
#include "engine/time/Random.h"
#include "game/core/GameLevelState.h"
#include "game/core/Prefs.h"

int LevelProgress::ChooseLevel() {
    const int unlocked = Prefs::unlockedLevel();
    // With TOTALLEVELS at 181, level 180 is still returned as it is.
    if (unlocked < GameLevelState::TOTALLEVELS) return unlocked;
    return GetRandomLevel();
}

int LevelProgress::GetRandomLevel() {
    int level;
    do {
        level = pw::Random::range(1, GameLevelState::TOTALLEVELS);
    } while (level == GameLevelState::currentLevel);
    return level;
}

Loaded<LevelData> LevelProgress::ChooseAndLoadLevel(const std::string& root) {
    const int level = ChooseLevel();
    // Set after choosing, because GetRandomLevel compares with the previous level.
    GameLevelState::currentLevel = level;
    GameLevelState::currentSubLevel = 0;
    Loaded<LevelData> loaded = loadLevelData(definitionFile(root, levelAssetPath(level)));
    if (!loaded.ok()) {
        for (const DefinitionError& e : loaded.errors) pw::log::error("level {}: {}", level, e.message());
        // Drops partly read data; LoadData then finds no wheels and changes nothing.
        loaded.value = LevelData{};
    }
    return loaded;
}

void LevelProgress::LoadData(const LevelData& levelData) {
    const int count = int(levelData._WheelProprties.size());
    if (GameLevelState::currentSubLevel < 0 || GameLevelState::currentSubLevel >= count) return;
    GameLevelState::wheelProprties = levelData._WheelProprties[size_t(GameLevelState::currentSubLevel)];
    GameLevelState::maxSubLevel = count;
}

void LevelProgress::AdvanceProgress() {
    // The cap stops 181 from rising further.
    if (Prefs::unlockedLevel() < GameLevelState::TOTALLEVELS)
        Prefs::setUnlockedLevel(Prefs::unlockedLevel() + 1);
    Prefs::setPlayedLevel(Prefs::playedLevel() + 1);
}
