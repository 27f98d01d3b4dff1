// The endless mode's side of the revive offer (ReviveHandler.h): the revive
// granted and the offer given up, on the endless wheel.
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/play/InfiniteWheelHandler.h"
#include "game/screens/ReviveHandler.h"

void ReviveHandler::InfiniteModeVideoEvent() {
    InfiniteWheelHandler* wheel = InfiniteWheelHandler::Instance.get();
    if (wheel) {
        wheel->setEnabled(true);
        wheel->HasReviveUsed = true;
        if (wheel->PinHolder && wheel->PinHolder->transform().childCount() > 0)
            pw::World::current().destroyImmediate(wheel->PinHolder->transform().child(0)->gameObject());
        wheel->PinGeneration();
    }
    hide();
}

void ReviveHandler::InfinteModeCloseEVent() {
    SavedState::set(Keys::GameOver, 2);
    InfiniteWheelHandler* wheel = InfiniteWheelHandler::Instance.get();
    if (wheel && wheel->LevelFailed) wheel->LevelFailed->setActive(true);
    GameLevelState::pinSubCount = 0;
    gameObject().setActive(false);
}
