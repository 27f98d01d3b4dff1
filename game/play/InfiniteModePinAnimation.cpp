/*
 * Flies a pin into a target frame by frame and then destroys it, skipping the movement if either
 * object has gone.
 */
#include "game/play/InfiniteModePinAnimation.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

pw::Sequence InfiniteModePinAnimation::MoveFromTo(pw::Handle<pw::GameObject> Target) {
    // Only the handle is used past the first wait: the pin may be gone by then.
    const pw::Handle<pw::GameObject> pin(&gameObject());
    float t = 0;
    while (true) {
        // t is both the clock and the step length. At 60 frames a second it runs 0.067, 0.133,
        // 0.2, 0.267, and the fourth step ends the flight.
        t += 4.f * pw::Time::deltaTime();
        if (pin && Target) {
            pw::Transform& from = pin->transform();
            const glm::vec3 to = Target->transform().position();
            const glm::vec3 gap = to - from.position();
            const float length = glm::length(gap);
            // Landing exactly when the gap is within the step prevents overshoot and a division by
            // a zero length.
            from.setPosition(length <= t ? to : from.position() + gap / length * t);
            from.setRotation(glm::slerp(from.rotation(), Target->transform().rotation(), std::min(t, 1.f)));
        }
        co_await pw::NextFrame{};
        if (t >= 0.25f) break;
    }
    if (pin) pw::World::current().destroy(*pin);
}
