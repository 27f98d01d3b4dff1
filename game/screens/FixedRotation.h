#pragma once
// Keeps its object's world orientation while its parent turns: the rotation
// it had when created is put back after every frame's steps.
#include "engine/object/World.h"

#include <glm/gtc/quaternion.hpp>

class FixedRotation : public pw::Behaviour<FixedRotation> {
  public:
    glm::quat rotation{1, 0, 0, 0};

    void awake() override { rotation = transform().rotation(); }
    void lateUpdate() override { transform().setRotation(rotation); }
};
