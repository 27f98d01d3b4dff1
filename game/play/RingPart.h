#pragma once
// One ring part of a level-mode wheel: whether a pin is stuck in it, its
// grow-in when the wheel comes in and its fade-out when the wheel breaks
// apart.
#include "engine/object/RunState.h"
#include "engine/object/World.h"
#include "engine/time/Sequence.h"

#include <glm/vec4.hpp>

struct RingPartState {
  protected:
    glm::vec4 m_Color{1};
};

class RingPart : public pw::Behaviour<RingPart>, private pw::RunState<RingPartState> {
  public:
    /// A pin is stuck in this part; only ever turns on.
    bool _HasCollided = false;
    /// Opacity the fade-out removes per second.
    float fadeSpeed = 1;

    void start() override;
    /// Fades the part out (switching it to the fading shader).
    pw::Sequence AlphaFade();

  private:
    pw::Sequence ScaleUpAnimation(glm::vec3 NewScale, float time);
};
