#pragma once
// The camera's approach to the treasure box at the end of a level: while
// `_CanZoom` is set it moves towards "TreasureBox(Clone)" at 10 units per
// second, looking at it, until it is within 17 units; from then on, each
// frame, the box's TreasureBoxAnimator is enabled and its opening asked for.
// The reward screen of a painting part clears `_CanZoom`.
#include "engine/object/World.h"

class CameraZoom : public pw::Behaviour<CameraZoom> {
  public:
    bool _CanZoom = false;
    pw::Transform* _mtransform = nullptr;

    CameraZoom() = default;
    CameraZoom(const CameraZoom& o) : Behaviour(o), _CanZoom(o._CanZoom) {}

    void start() override { _mtransform = &transform(); }
    void update() override;
    void movetowardstarget(pw::Transform& target);

    /// The box has been reached (at least once).
    bool arrived() const { return arrived_; }

  private:
    bool arrived_ = false;
};
