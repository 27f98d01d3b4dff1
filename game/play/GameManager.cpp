/*
 * Reports whether the pointer is over a control, passes a screen on to the shared closing
 * transitions, and on quitting stores what the next start reads back.
 */
#include "game/play/GameManager.h"

#include "engine/ui/UiSystem.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/screens/ItweenTransistion.h"

bool GameManager::IsPointerOverUIObject() const {
    const pw::ui::UiSystem* ui = pw::ui::UiSystem::find();
    return ui && ui->pointerOverUi();
}

void GameManager::OnApplicationQuit() {
    SavedState::set(Keys::GameOver, 0);
    SavedState::set(Keys::LastSelectedLevel, GameLevelState::currentLevel);
}

// The leading :: in the body picks the free function; without it the method would call itself
// without end.
void GameManager::Transitions(pw::GameObject& screen) {
    ::Transitions(screen);
}
