#pragma once
// LevelfailedHandler: the failed screen, in level mode and endless mode
// alike ("InfiniteMode" is endless mode). "Retry" plays again (every third
// retry first asks the bridge for an interstitial advertisement, counted in
// "FullScreenAdsCount", which survives restarts), "Home" goes to the main
// menu and, in level mode, "SkipLevel" goes on to the next level for free.
// In endless mode it shows the run's score and the best score. A level that
// cannot be played (its file missing or damaged) is told on the same card,
// with "Skip Level" and "Home" as the ways on.
#include "engine/object/World.h"
#include "engine/ui/Text.h"

class LevelfailedHandler : public pw::Behaviour<LevelfailedHandler> {
  public:
    /// Endless mode: the run's score and the best score.
    pw::Handle<pw::ui::Text> Score;
    pw::Handle<pw::ui::Text> Best;
    /// The hint shown instead of the skip button by SkipEvent.
    pw::Handle<pw::ui::Text> TryAgainText;
    pw::Handle<pw::GameObject> SkipLevelButton;
    /// The card's title; in level mode also its picture (the empty heart) and the line under it.
    pw::Handle<pw::ui::Text> TitleText;
    pw::Handle<pw::ui::Text> ReasonText;
    pw::Handle<pw::GameObject> Heart;

    /// Each time the screen is shown.
    void onEnable() override;
    /// "Retry", "Home" and "SkipLevel".
    void OnSelectedEvent(pw::GameObject& Item);
    /// Hides the skip button and shows "Try Again !" instead.
    void SkipEvent();
    /// Shows the screen saying that the level cannot be played, and why.
    void ShowUnplayable(const std::string& title, const std::string& reason);

  private:
    static bool endless();
    void RetryEvent();
    void HomeEvent();
    void SkipLevelEvent();

    bool leaving_ = false;
};
