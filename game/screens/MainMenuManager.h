#pragma once
// MainMenuManager: the main menu scene's registry of its pop-up screens.
// Exactly one of them shows at a time; each screen's closing hides itself and
// shows MainMenu again.
#include "engine/object/World.h"

class MainMenuManager : public pw::Behaviour<MainMenuManager> {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;
    struct PoPUpScreens {
        ObjectRef MainMenu;
        ObjectRef Settings;
        ObjectRef Store;
        ObjectRef GiftCollectionScreen;
    };

    static inline pw::Handle<MainMenuManager> Instance;
    PoPUpScreens _PoPUpScreens;

    void awake() override { Instance = pw::Handle<MainMenuManager>(this); }
    /// Starts the closing of every transition under `screen` (see ItweenTransistion.h).
    void Transitions(pw::GameObject& screen);
    /// Hides `screen` and shows the main menu screen.
    void BackToMainMenu(pw::GameObject& screen);
};
