#pragma once
// SettingsHandler: the settings pop-up of the main menu. Sound and vibration
// each show one of two buttons, the one naming the current state; pressing
// it switches to the other. The choice is stored at once ("SoundEnabled",
// "VibrationEnabled": 0 on, 1 off) and read by every sound and vibration.
#include "engine/ui/Button.h"

class SettingsHandler : public pw::Behaviour<SettingsHandler>, public pw::ui::ButtonHandler {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;
    ObjectRef _Soundon;
    ObjectRef SoundOff;
    ObjectRef VibrationOn;
    ObjectRef VibrationOff;

    void start() override;
    /// Presses of the screen's buttons, by name.
    void OnClickedEvent(pw::GameObject& mSelectedButton);
    void OnSelectedEvent(pw::GameObject& pressed) override { OnClickedEvent(pressed); }
    void CloseEvent();

  private:
    void CheckForSound();
    void CheckForVibration();
};
