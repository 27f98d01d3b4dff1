/*
 * Reads and writes the two progress values through a cache in GameLevelState, where -1 means not
 * read yet.
 */
#include "game/core/Prefs.h"

#include "engine/platform/base/Log.h"
#include "game/core/GameLevelState.h"
#include "game/core/SavedState.h"

#include <algorithm>

namespace {

// The progress the plain store still shows when the encrypted value is
// missing (a lost or replaced key): the highest "UnLockLevel" n reached.
int progressFromPlainStore(const EncryptedIntKey& key) {
    // An encrypted value wins whenever present, even if the plain store shows a higher level.
    if (SavedState::isPresent(key)) return SavedState::get(key);
    // Capped at TOTALLEVELS, so a stray "UnLockLevel500" gives 181.
    const int reached = std::min(SavedState::highestPrefixNumber(Keys::UnLockLevelPrefix), GameLevelState::TOTALLEVELS);
    if (reached > 0) pw::log::info("\"{}\" is not in the encrypted store; level {} is taken from \"UnLockLevel{}\"", key.name, reached, reached);
    return reached;
}

}  // namespace

int Prefs::unlockedLevel() {
    if (GameLevelState::unlockedLevel == -1) GameLevelState::unlockedLevel = progressFromPlainStore(Keys::unlocked_level);
    return GameLevelState::unlockedLevel;
}

void Prefs::setUnlockedLevel(int value) {
    SavedState::set(Keys::unlocked_level, value);
    GameLevelState::unlockedLevel = value;
}

int Prefs::playedLevel() {
    if (GameLevelState::playedLevel == -1) GameLevelState::playedLevel = progressFromPlainStore(Keys::played_level);
    return GameLevelState::playedLevel;
}

void Prefs::setPlayedLevel(int value) {
    SavedState::set(Keys::played_level, value);
    GameLevelState::playedLevel = value;
}

void Prefs::OnInitialize() {
    // 0 is what a read gives when neither store holds progress. A recovered level is above 0 and
    // is left alone.
    if (unlockedLevel() == 0) setUnlockedLevel(1);
    if (playedLevel() == 0) setPlayedLevel(1);
}
