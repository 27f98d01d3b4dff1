#pragma once
// A steady pulse between scale 1 and 1.2, half a unit of scale per second,
// judged on the x component.
#include "engine/object/World.h"

class ScaleUpDownAnimation : public pw::Behaviour<ScaleUpDownAnimation> {
  public:
    bool IsScaleDown = false;

    void update() override;
};
