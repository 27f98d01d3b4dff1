/*
 * Steps the scale by frame time in the direction IsScaleDown remembers; the turn at the top
 * shrinks in the same frame, the one at the bottom waits a frame.
 */
#include "game/screens/ScaleUpDownAnimation.h"

void ScaleUpDownAnimation::update() {
    const float step = 0.5f * pw::Time::deltaTime();
    const glm::vec3 s = transform().localScale();
    if (!IsScaleDown) {
        if (s.x < 1.2f) {
            transform().setLocalScale(s + glm::vec3(step));
            return;
        }
        IsScaleDown = true;
    }
    if (s.x > 1.f)
        transform().setLocalScale(s - glm::vec3(step));
    else
        IsScaleDown = false;
}
