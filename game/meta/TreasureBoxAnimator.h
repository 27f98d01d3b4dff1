#pragma once
// TreasureBoxAnimator: the treasure box at the end of a won level. The
// camera's approach enables it; the box then spins faster and faster while it
// rises for 1.1 s, turns to face the camera again, settles, and draws its
// reward: a diamond four times out of five, a painting part every fifth time
// (a diamond once every painting is complete). The reward item takes it from
// there (TreasureItemHandler).
//
// Draws of the reward cycle are saved in "ProbabilityOfItems" (0 to 4).
// The item is put under the box's child "ItemHolder" when it has one (whose
// scale sets the units the item moves in), else under the box itself.
#include "engine/object/World.h"
#include "engine/time/Sequence.h"

class TreasureBoxAnimator : public pw::Behaviour<TreasureBoxAnimator> {
  public:
    /// The reward item spawned in the box.
    pw::Handle<pw::GameObject> Reward;
    bool _CanRotate = false;
    /// Set once the settling starts: the spin is over for good.
    bool ReverseTimer = false;
    /// Seconds spun, summed from the smoothed frame time.
    float TempTimer = 0;

    void start() override;
    void update() override;

    /// Chooses, spawns and starts the reward item.
    void RewardGeneration();
    /// The settling: the box sinks toward height 0.3 over `Timer` seconds,
    /// then draws its reward. `Offset` is not used.
    pw::Sequence MoveDownAnimation(float Timer, float Offset);

    /// Which template the reward cycle gives next: 0 the painting part, 1 the
    /// diamond; advances the saved cycle.
    static int DrawReward();
};
