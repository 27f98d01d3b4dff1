#include "game/core/Prefs.h"

#include "game/core/GameLevelState.h"
#include "game/core/SavedState.h"

int Prefs::unlockedLevel() {
    if (GameLevelState::unlockedLevel == -1)
        GameLevelState::unlockedLevel = SavedState::get(Keys::unlocked_level);
    return GameLevelState::unlockedLevel;
}

void Prefs::setUnlockedLevel(int value) {
    SavedState::set(Keys::unlocked_level, value);
    GameLevelState::unlockedLevel = value;
}

int Prefs::playedLevel() {
    if (GameLevelState::playedLevel == -1) GameLevelState::playedLevel = SavedState::get(Keys::played_level);
    return GameLevelState::playedLevel;
}

void Prefs::setPlayedLevel(int value) {
    SavedState::set(Keys::played_level, value);
    GameLevelState::playedLevel = value;
}

void Prefs::OnInitialize() {
    if (unlockedLevel() == 0) setUnlockedLevel(1);
    if (playedLevel() == 0) setPlayedLevel(1);
}
