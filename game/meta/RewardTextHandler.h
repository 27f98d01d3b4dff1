#pragma once
// RewardTextHandler: the word of praise that pops up over the play field now
// and then while the player throws ("Awesome!"). It shows one of its texts,
// drawn at random, rises and fades out over a second, and is gone.
#include "engine/object/World.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class RewardTextHandler : public pw::Behaviour<RewardTextHandler> {
  public:
    /// The texts one is drawn from; at least one.
    std::vector<std::string> _RewardTexts;
    /// The pop-up's label; it rises and fades.
    pw::Handle<pw::ui::Text> RewardText;

    void start() override;
    void update() override;

    /// Fades the label out over `duration` seconds, then removes the pop-up.
    pw::Sequence FadeTo(float duration);
};
