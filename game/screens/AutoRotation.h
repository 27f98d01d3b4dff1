#pragma once
// Spins its object about its own axes by a fixed number of degrees each
// frame (per frame, not per second).
#include "engine/object/RunState.h"
#include "engine/object/World.h"

struct AutoRotationState {
    /// Its own transform, found when it first runs.
    pw::Transform* mTransform = nullptr;
};

class AutoRotation : public pw::Behaviour<AutoRotation>, public pw::RunState<AutoRotationState> {
  public:
    float Xpeed = 0;
    float Yspeed = 0;
    float Zspeed = 0;

    void start() override { mTransform = &transform(); }
    void update() override;
};
