#include "game/meta/TimeManager.h"

#include "engine/platform/Settings.h"

void TimeManager::awake() {
    if (!pw::claimPersistentSingleton(sharedInstance, *this)) return;
    url = pw::activeSettings().serverTimeUrl;
}
