#pragma once
// Sends its object off along `Pos` (its own axes, 7 × Pos per second) and
// destroys it 0.15 s after it starts: the fly-out of a used pin indicator.
#include "engine/object/World.h"

class MoveToPos : public pw::Behaviour<MoveToPos> {
  public:
    glm::vec3 Pos{0, 1, 0};

    void start() override;
    void update() override;
};
