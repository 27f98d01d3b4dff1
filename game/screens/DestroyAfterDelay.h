#pragma once
// Destroys its object `Timer` seconds after it starts (effects, pop-ups).
#include "engine/object/World.h"

class DestroyAfterDelay : public pw::Behaviour<DestroyAfterDelay> {
  public:
    float Timer = 2;

    DestroyAfterDelay() = default;
    explicit DestroyAfterDelay(float seconds) : Timer(seconds) {}
    void start() override { pw::World::current().destroy(gameObject(), Timer); }
};
