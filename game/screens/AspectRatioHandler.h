#pragma once
// Scales its object to the screen's shape: on a 3:4 screen nothing changes,
// on a narrower one the object shrinks by the ratio of the two shapes.
#include "engine/object/World.h"

class AspectRatioHandler : public pw::Behaviour<AspectRatioHandler> {
  public:
    float mfDefaultRatio = 0.75f;
    float mfCurrentScreenRatio = 0;
    float mfMultiplierRatio = 1;

    void start() override;
};
