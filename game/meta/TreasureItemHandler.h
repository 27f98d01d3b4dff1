#pragma once
// TreasureItemHandler: the reward item that comes out of the opened treasure
// box. It rises out of the box, comes forward and grows while the box
// disappears, and is shown on the reward screen with three fireworks. A
// diamond then flies to the play screen's diamond counter ("DiamondIcon"),
// adds one to "TotalDiamonds" and opens the level-complete screen 0.3 s
// later; a painting part ("PaintItem(Clone)") stays until the player's
// "Collect" on the reward screen.
//
// A diamond taken away before it reached the counter (the player leaving
// the level meanwhile) is counted all the same: the box has already drawn it.
#include "engine/object/World.h"
#include "engine/time/Sequence.h"

#include <array>
#include <glm/vec3.hpp>

class TreasureItemHandler : public pw::Behaviour<TreasureItemHandler> {
  public:
    /// While set the item flies to the diamond counter.
    bool _CanMovetoDiamondHolder = false;
    /// The diamond counter's icon, looked up when the item first runs.
    pw::Handle<pw::GameObject> _DiamondHolder;
    /// Where the three fireworks go off, in the scene.
    std::array<glm::vec3, 3> _FireWorksPos{};

    void onEnable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Rises out of the box after waiting `time`, over `time`.
    pw::Sequence TreasureAnim(float time);
    /// Comes forward and grows over `time`, then shows the reward with fireworks.
    pw::Sequence MoveForward(float time);
    /// Hides the box around the item.
    void OnDisableTreasure();
    /// Sends the diamond to its counter and closes the reward screen.
    void AnimateDiamond();
    /// Opens the level-complete screen and removes the item.
    void EnableLevelSuccess();

    /// The diamond has been added to "TotalDiamonds".
    bool credited() const { return credited_; }

  private:
    /// The box the item came out of.
    pw::Transform* box() const;
    bool isPaintingPart() const;
    void credit();

    bool diamond_ = false;  // known once the item runs
    bool credited_ = false;
};
