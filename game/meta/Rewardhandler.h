#pragma once
// Rewardhandler: the reward screen, shown while the opened treasure box
// presents what it gave. For a diamond it reads "You got a Diamond!" (and the
// diamond closes it when it flies off to its counter); for a painting part
// it offers "Collect", which goes on to the level-complete screen.
#include "engine/object/World.h"

class Rewardhandler : public pw::Behaviour<Rewardhandler> {
  public:
    /// The "Collect" button, shown for a painting part.
    pw::Handle<pw::GameObject> CollectButton;
    /// The line shown for a diamond (an object with a text).
    pw::Handle<pw::GameObject> RewardText;

    /// Each time the screen is shown: the painting part's button or the diamond's line.
    void onEnable() override;
    /// "Collect": closes the screen and opens the level-complete screen.
    void OnSelectedEvent(pw::GameObject& Item);

  private:
    void CollectEvent();
};
