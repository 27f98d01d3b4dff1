/*
 * Passes closings on to the shared transition code and swaps a pop-up for the main menu.
 */
#include "game/screens/MainMenuManager.h"

#include "game/screens/ItweenTransistion.h"

// The leading :: in the body is needed, or the method would call itself.
void MainMenuManager::Transitions(pw::GameObject& screen) {
    ::Transitions(screen);
}

void MainMenuManager::BackToMainMenu(pw::GameObject& screen) {
    screen.setActive(false);
    if (pw::GameObject* menu = _PoPUpScreens.MainMenu.get()) menu->setActive(true);
}
