/*
 * Ends the run on "Yes", and on "No" hides the prompt through CloseEvent, handed to
 * closeScreenThen as the follow-up.
 */
#include "game/screens/QuitPrompt.h"

#include "game/screens/ItweenTransistion.h"

void QuitPrompt::OnSelectedEvent(pw::GameObject& Item) {
    if (Item.name() == "Yes")
        pw::World::current().requestQuit();
    else if (Item.name() == "No")
        closeScreenThen(*this, gameObject(), &QuitPrompt::CloseEvent);
}

void QuitPrompt::CloseEvent() {
    gameObject().setActive(false);
}
