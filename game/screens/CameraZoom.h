#pragma once
// The camera's approach to the treasure box at the end of a level: while
// `_CanZoom` is set it moves towards "TreasureBox(Clone)" at 10 units per
// second, looking at it, until it is within 17 units; from then on, each
// frame, it keeps looking at the box as the box settles, and the box's
// TreasureBoxAnimator is enabled and its opening asked for.
// The reward screen of a painting part clears `_CanZoom`.
#include "engine/object/RunState.h"
#include "engine/object/World.h"

struct CameraZoomState {
    /// Its own transform, found when it first runs.
    pw::Transform* _mtransform = nullptr;

  protected:
    bool arrived_ = false;
};

class CameraZoom : public pw::Behaviour<CameraZoom>, public pw::RunState<CameraZoomState> {
  public:
    bool _CanZoom = false;

    void start() override { _mtransform = &transform(); }
    void update() override;
    void movetowardstarget(pw::Transform& target);

    /// The box has been reached (at least once).
    bool arrived() const { return arrived_; }
};
