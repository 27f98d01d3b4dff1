/*
 * Keeps a button's tint in step with its state and hands a press to its targets, then to onPress.
 * Both setters end in refreshTint, which chooses the colour from interactable_ and held_. Enabling
 * and disabling also join and leave the UiSystem when there is one.
 */
#include "engine/ui/Button.h"

#include "engine/object/GameObject.h"
#include "engine/ui/UiSystem.h"

#include <nlohmann/json.hpp>

namespace pw::ui {

void Button::setInteractable(bool on) {
    interactable_ = on;
    if (!on) held_ = false;
    refreshTint();
}

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Button::setHeld(bool held) {
    // held_ is true only while interactable_ is, since setInteractable(false) clears it too.
    held_ = held && interactable_;
    refreshTint();
}

void Button::refreshTint() {
    Graphic* g = graphic();
    if (!g) return;
    if (!interactable_)
        g->setTint(disabledColor);
    else
        g->setTint(held_ ? pressedColor : normalColor);
}

bool Button::press() {
    if (!isActiveAndEnabled() || !interactable_) return false;
    // A target may destroy this button or its object: work from copies and
    // keep only the object's handle.
    const auto targets = targets_;
    const auto callback = onPress;
    Handle<GameObject> pressed(&gameObject());
    for (const auto& t : targets) {
        // An earlier target may have destroyed the object, which ends the round and also skips
        // onPress.
        if (!pressed) break;
        t(*pressed);
    }
    if (callback && pressed) callback(*pressed);
    return true;
}

void Button::onEnable() {
    refreshTint();
    if (UiSystem* ui = UiSystem::find()) ui->add(*this);
}

void Button::onDisable() {
    held_ = false;
    if (Graphic* g = graphic(); g && interactable_) g->setTint(normalColor);
    if (UiSystem* ui = UiSystem::find()) ui->remove(*this);
}

void Button::describe(nlohmann::json& out) const {
    out["interactable"] = interactable_;
}

}  // namespace pw::ui
