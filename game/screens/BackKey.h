#pragma once
// BackKey: the phone's back key (Escape on the desktop) presses one button of
// the screen it sits on, while that screen is shown: "Back" of the shop, the
// paintings and the play displays, "DONE" of the settings, "OK" of a notice,
// "NO" of the quit prompt. The press goes through the button itself, so a
// button shut for the moment (the shop during its random pick) stays shut.
// The key is not taken in the frame the screen appears: the press that
// opened a screen does not also close it.
#include "engine/ui/Button.h"

class BackKey : public pw::Behaviour<BackKey> {
  public:
    pw::Handle<pw::ui::Button> button;

    void onEnable() override;
    void update() override;

  private:
    long shownInFrame_ = -1;
};

/// Lets the back key press `button` while `screen` is shown.
void pressOnBackKey(pw::GameObject& screen, pw::GameObject& button);
