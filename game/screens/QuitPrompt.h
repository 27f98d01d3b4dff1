#pragma once
// QuitPrompt: the game's own exit prompt ("Quit?" Yes/No), which the request
// bridge shows on the desktop where the phone would show its own. "Yes" ends
// the run the ordinary way (every object hears that the app quits, the saved
// game is flushed); "No" closes the prompt.
#include "engine/ui/Button.h"

class QuitPrompt : public pw::Behaviour<QuitPrompt>, public pw::ui::ButtonHandler {
  public:
    /// The prompt of the current scene, once built (see game/scenes/MenuScreens.h).
    static inline pw::Handle<QuitPrompt> Instance;

    void awake() override { Instance = pw::Handle<QuitPrompt>(this); }
    void OnSelectedEvent(pw::GameObject& Item) override;
    void CloseEvent();
};
