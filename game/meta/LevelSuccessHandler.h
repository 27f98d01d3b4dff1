#pragma once
// LevelSuccessHandler: the level-complete screen, shown last after a won
// level. It shows the balances and one of its reward pictures, drawn at
// random and grown in; "NextLevel" sends the player on (the knives fly and
// the level indicators move on into the next level), "Home" goes to the main
// menu. Both first ask the bridge for an interstitial advertisement.
#include "engine/object/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

#include <memory>
#include <vector>

class LevelSuccessHandler : public pw::Behaviour<LevelSuccessHandler> {
  public:
    /// The pictures one of which is shown each time; at least one.
    std::vector<std::shared_ptr<pw::Texture>> Rewards;
    /// Shows the chosen picture; its object grows in when the screen opens.
    pw::Handle<pw::ui::Image> RewardText;
    /// The knives that fly off when the player goes on.
    pw::Handle<pw::GameObject> AnimatedKnives;

    /// Each time the screen is shown.
    void onEnable() override;
    /// "NextLevel" and "Home".
    void OnSelectedEvent(pw::GameObject& Item);

  private:
    void NextLevelEvent();
    void HomeEvent();

    bool leaving_ = false;
};
