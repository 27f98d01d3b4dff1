#pragma once
// LevelfailedHandler: the failed screen, in level mode and endless mode
// alike ("InfiniteMode" is endless mode). "Retry" plays again (every third
// retry first asks the bridge for an interstitial advertisement, counted in
// "FullScreenAdsCount", which survives restarts), "Home" goes to the main
// menu and, in level mode, "SkipLevel" goes on to the next level for free.
// In endless mode it shows the run's score and the best score.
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

    /// Each time the screen is shown.
    void onEnable() override;
    /// "Retry", "Home" and "SkipLevel".
    void OnSelectedEvent(pw::GameObject& Item);
    /// Hides the skip button and shows "Try Again !" instead.
    void SkipEvent();

  private:
    static bool endless();
    void RetryEvent();
    void HomeEvent();
    void SkipLevelEvent();

    bool leaving_ = false;
};
