#pragma once
// The press feedback of the game's buttons: while the pointer holds the
// button down it shrinks to 95 % (the button's own tint darkens it), and it
// springs back on release.
#include "engine/object/World.h"

#include <glm/vec3.hpp>

class ButtonPress : public pw::Behaviour<ButtonPress> {
  public:
    /// Scale while held, as a share of the resting scale.
    float PressedScale = 0.95f;

    void lateUpdate() override;
    void onDisable() override;

  private:
    bool held_ = false;
    glm::vec3 rest_{1};
};
