/*
 * Keeps each pair of on and off buttons in step with the stored settings. A press is told apart by
 * the button's name, stored first, and then the pair is shown again from what was stored, so the
 * buttons follow the saved value. Leaving goes through the closing transition and then the main
 * menu's manager.
 */
#include "game/screens/SettingsHandler.h"

#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/play/ColourMarks.h"
#include "game/screens/ItweenTransistion.h"
#include "game/screens/MainMenuManager.h"

namespace {

/// Shows `on` while the key is 0 and `off` otherwise.
void showPair(const IntKey& key, const pw::Handle<pw::GameObject>& on, const pw::Handle<pw::GameObject>& off) {
    // The stored value counts "off": 0 means on, and anything else means off.
    const bool isOff = SavedState::get(key) != 0;
    if (pw::GameObject* g = on.get()) g->setActive(!isOff);
    if (pw::GameObject* g = off.get()) g->setActive(isOff);
}

}  // namespace

void SettingsHandler::start() {
    // Done before the first-launch branch, because this setting may start as off and so cannot be
    // assumed on like the other two.
    CheckForColourShapes();
    if (SavedState::get(Keys::SettingsFirstLaunch) != 0) {
        CheckForSound();
        CheckForVibration();
        return;
    }
    for (const ObjectRef& on : {_Soundon, VibrationOn})
        if (pw::GameObject* g = on.get()) g->setActive(true);
    for (const ObjectRef& off : {SoundOff, VibrationOff})
        if (pw::GameObject* g = off.get()) g->setActive(false);
    SavedState::set(Keys::SettingsFirstLaunch, 1);
}

void SettingsHandler::CheckForSound() {
    showPair(Keys::SoundEnabled, _Soundon, SoundOff);
}

void SettingsHandler::CheckForVibration() {
    showPair(Keys::VibrationEnabled, VibrationOn, VibrationOff);
}

void SettingsHandler::CheckForColourShapes() {
    // Here true means on, the reverse of the stored numbers showPair reads, so this pair needs its
    // own code.
    const bool on = ColourMarks::enabled();
    if (pw::GameObject* g = ColourShapesOn.get()) g->setActive(on);
    if (pw::GameObject* g = ColourShapesOff.get()) g->setActive(!on);
}

void SettingsHandler::OnClickedEvent(pw::GameObject& mSelectedButton) {
    const std::string& name = mSelectedButton.name();
    if (name == "SoundOn" || name == "SoundOff") {
        // The button names the present state, so pressing it asks for the opposite: "SoundOn"
        // stores 1, which is off.
        SavedState::set(Keys::SoundEnabled, name == "SoundOn" ? 1 : 0);
        CheckForSound();
    } else if (name == "VibrationOn" || name == "VibrationOff") {
        SavedState::set(Keys::VibrationEnabled, name == "VibrationOn" ? 1 : 0);
        CheckForVibration();
    } else if (name == "ColourShapesOn" || name == "ColourShapesOff") {
        // The same switch with the sense reversed: pressing "ColourShapesOff" turns the marks on.
        ColourMarks::setEnabled(name == "ColourShapesOff");
        CheckForColourShapes();
    } else if (name == "Back") {
        closeScreenThen(*this, gameObject(), &SettingsHandler::CloseEvent);
    }
}

void SettingsHandler::CloseEvent() {
    if (MainMenuManager* manager = MainMenuManager::Instance.get()) manager->BackToMainMenu(gameObject());
}
