#pragma once
// MainMenuHandler: the main menu screen. Each time it shows it refreshes the
// balances, the last level played, the wheel preview in the selected look
// (the skull preview above look 16) and the marker of a painting reward
// waiting in the collection. Its buttons lead to level mode, endless mode,
// the shop, the settings, the daily gift and the collection; the back key
// asks for the exit prompt.
//
// Screens not in this version yet (a scene not registered) open a notice
// that says so, so no button leads nowhere. A damaged save or a lost key
// found at start is told once, in a notice over the first menu shown.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class MainMenuHandler : public pw::Behaviour<MainMenuHandler>, public pw::ui::ButtonHandler {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;

    pw::Handle<pw::ui::Text> CoinsText;
    pw::Handle<pw::ui::Text> DiamondsText;
    pw::Handle<pw::ui::Text> lastSelectedLevelText;
    ObjectRef Wheel3d;
    ObjectRef SkullWheel3d;
    ObjectRef InternectCheckingScreen;
    ObjectRef CollectionIndicator;
    /// The notice of a screen still to come, with its title text.
    ObjectRef ComingSoonScreen;
    pw::Handle<pw::ui::Text> ComingSoonTitle;
    /// Tells the player, once, what the saved game's stores repaired or
    /// could not read at start (engine/store/SaveNotices.h).
    ObjectRef SaveNoticeScreen;
    pw::Handle<pw::ui::Text> SaveNoticeText;

    /// Coins the video button gives.
    static constexpr int kVideoCoins = 50;

    void start() override;
    void onEnable() override;
    /// The preview is part of this screen: it goes while another screen shows.
    void onDisable() override;
    void update() override;
    void OnSelectedEvent(pw::GameObject& Item) override;

    void PlayEvent();
    void GoToGameplay();
    void StoreEvent();
    void SettingsEvent();
    void VideoButtonEvent();

  private:
    void Refresh();
    /// Opens the notice that `title` comes in a later version.
    void ShowComingSoon(const std::string& title);
};
