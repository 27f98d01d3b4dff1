/*
 * Answers "Close" by playing the transitions, then has the manager bring back the menu; with no
 * manager the pop-up just hides itself.
 */
#include "game/screens/NoticeScreen.h"

#include "game/screens/ItweenTransistion.h"
#include "game/screens/MainMenuManager.h"

void NoticeScreen::OnSelectedEvent(pw::GameObject& Item) {
    if (Item.name() == "Close") closeScreenThen(*this, gameObject(), &NoticeScreen::CloseEvent);
}

void NoticeScreen::CloseEvent() {
    if (MainMenuManager* manager = MainMenuManager::Instance.get())
        manager->BackToMainMenu(gameObject());
    else
        gameObject().setActive(false);
}
