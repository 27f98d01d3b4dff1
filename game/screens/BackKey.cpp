/*
 * Forwards a Back key press to the linked button, ignoring the key during the frame in which the
 * component was enabled.
 */
#include "game/screens/BackKey.h"

#include "engine/object/World.h"
#include "engine/platform/base/Input.h"
#include "engine/time/Time.h"

void BackKey::onEnable() {
    shownInFrame_ = pw::Time::frameCount();
}

void BackKey::update() {
    if (pw::Time::frameCount() == shownInFrame_) return;
    if (!pw::World::current().input().keyPressed(pw::Key::Back)) return;
    // With no button behind the handle, the key press does nothing.
    if (pw::ui::Button* b = button.get()) b->press();
}

void pressOnBackKey(pw::GameObject& screen, pw::GameObject& button) {
    screen.addComponent<BackKey>().button = button.getComponent<pw::ui::Button>();
}
