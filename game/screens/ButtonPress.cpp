/*
 * Compares the button's held state with the last one seen and rescales only when it changes.
 */
#include "game/screens/ButtonPress.h"

#include "engine/ui/Button.h"

void ButtonPress::lateUpdate() {
    const auto* button = gameObject().getComponent<pw::ui::Button>();
    const bool held = button && button->held();
    if (held == held_) return;
    held_ = held;
    if (held) {
        // Read at the moment of pressing, so a button resting at scale 2 shrinks to 1.9 and
        // returns to 2.
        rest_ = transform().localScale();
        transform().setLocalScale(rest_ * PressedScale);
    } else {
        transform().setLocalScale(rest_);
    }
}

void ButtonPress::onDisable() {
    // Disabling in mid-press would otherwise leave the button shrunk, and the next press would
    // take that as its resting scale.
    if (held_) transform().setLocalScale(rest_);
    held_ = false;
}
