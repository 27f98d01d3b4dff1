#pragma once
// SettingsHandler: the settings pop-up of the main menu. Sound, vibration
// and colour shapes each show one of two buttons, the one naming the
// current state; pressing it switches to the other. The choice is stored at
// once ("SoundEnabled", "VibrationEnabled": 0 on, 1 off; "ColourShapes": 1
// on, off on a fresh install) and read by every sound, vibration and colour
// mark (ColourMarks.h).
#include "engine/ui/Button.h"

class SettingsHandler : public pw::Behaviour<SettingsHandler>, public pw::ui::ButtonHandler {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;
    ObjectRef _Soundon;
    ObjectRef SoundOff;
    ObjectRef VibrationOn;
    ObjectRef VibrationOff;
    ObjectRef ColourShapesOn;
    ObjectRef ColourShapesOff;

    void start() override;
    /// Presses of the screen's buttons, by name.
    void OnClickedEvent(pw::GameObject& mSelectedButton);
    void OnSelectedEvent(pw::GameObject& pressed) override { OnClickedEvent(pressed); }
    void CloseEvent();

  private:
    void CheckForSound();
    void CheckForVibration();
    void CheckForColourShapes();
};
