#pragma once
// Knifeanimation: the knives that see the player off to the next level. The
// level-complete screen's "NextLevel" spawns them at the wheel's centre; they
// settle there, spin for a moment, then line up and fly off to
// `Destination` while the level indicators move on.
#include "engine/object/World.h"

#include <glm/vec3.hpp>

class Knifeanimation : public pw::Behaviour<Knifeanimation> {
  public:
    /// Local position the knives fly off to.
    glm::vec3 Destination{0};
    /// Local rotation angles (degrees) the knives take before they fly.
    glm::vec3 EuleranglesOfPins{0};
    /// Not used.
    pw::Handle<pw::GameObject> TrailEffect;

    void start() override;

    /// Starts the spin of the knives (child 0).
    void OnEndScaleAnimation();
    /// Stops the spin, lines the knives up and sends them off.
    void GoObj();
};
