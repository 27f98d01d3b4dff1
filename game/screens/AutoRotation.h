#pragma once
// Spins its object about its own axes by a fixed number of degrees each
// frame (per frame, not per second).
#include "engine/object/World.h"

class AutoRotation : public pw::Behaviour<AutoRotation> {
  public:
    float Xpeed = 0;
    float Yspeed = 0;
    float Zspeed = 0;
    pw::Transform* mTransform = nullptr;

    AutoRotation() = default;
    AutoRotation(const AutoRotation& o) : Behaviour(o), Xpeed(o.Xpeed), Yspeed(o.Yspeed), Zspeed(o.Zspeed) {}
    void start() override { mTransform = &transform(); }
    void update() override;
};
