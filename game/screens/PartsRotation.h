#pragma once
// Tips a falling ring part over to 90 degrees about x within 1.33 s.
#include "engine/object/World.h"

#include <glm/gtc/quaternion.hpp>

class PartsRotation : public pw::Behaviour<PartsRotation> {
  public:
    glm::quat fromrot{1, 0, 0, 0};
    glm::quat torot{1, 0, 0, 0};
    float timeCount = 0;

    void start() override;
    void update() override;
};
