/*
 * Resets the shared static level state; -1 marks the cached progress as unread again.
 */
#include "game/core/GameLevelState.h"

void GameLevelState::resetForNewRun() {
    currentLevel = 0;
    currentSubLevel = 0;
    maxSubLevel = 0;
    pinSubCount = 0;
    unlockedLevel = -1;
    playedLevel = -1;
    wheelProprties.reset();
}
