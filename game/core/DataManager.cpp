#include "game/core/DataManager.h"

#include "engine/object/World.h"
#include "engine/platform/base/Log.h"
#include "engine/time/Time.h"
#include "game/core/RangeString.h"
#include "game/core/SavedState.h"

void DataManager::awake() {
    pw::claimPersistentSingleton(Instance, *this);
    // The steps below run for a duplicate too, as they always have.
    pw::Time::setTargetFrameRate(60);
    pw::World::current().input().setMultiTouchEnabled(false);
    GamefirstlaunchEvent();
}

void DataManager::GamefirstlaunchEvent() {
    // A flag that is there but cannot be read was written by an earlier
    // launch: the defaults must not land on a live wallet again.
    if (SavedState::isUnreadable(Keys::FisrtLaunch)) {
        pw::log::warn("saved value \"{}\" cannot be read; this is not a first launch, and it is repaired to 1",
                      Keys::FisrtLaunch.name);
        SavedState::set(Keys::FisrtLaunch, 1);
        return;
    }
    if (SavedState::get(Keys::FisrtLaunch) != 0) return;
    SavedState::set(Keys::CurrentSelectedPinNumber, 7);
    SavedState::set(Keys::UnlockedPin(1), 1);
    SavedState::set(Keys::CurrentSelectedWheelNumber, 5);
    SavedState::set(Keys::UnlockedWheel(1), 1);
    SavedState::set(Keys::TotalCoins, 28672);
    SavedState::set(Keys::TotalDiamonds, 28672);
    SavedState::set(Keys::FisrtLaunch, 1);
}

std::vector<float> DataManager::BuildListFromString(std::string_view values, char split) {
    RangeParse parsed = parseRangeString(values, split);
    for (const std::string& piece : parsed.badPieces)
        pw::log::warn("range \"{}\": the piece \"{}\" is not a number and is skipped", values, piece);
    return std::move(parsed.values);
}
