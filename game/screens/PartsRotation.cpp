/*
 * Turns its object from its starting rotation to 90 degrees about x, keeping y and z; at 0.75 per
 * second the share reaches 1 after 1.33 s.
 */
#include "game/screens/PartsRotation.h"

#include <algorithm>

void PartsRotation::start() {
    fromrot = transform().localRotation();
    const glm::vec3 e = transform().localEulerAngles();
    torot = pw::eulerToQuat({90.f, e.y, e.z});
}

void PartsRotation::update() {
    transform().setLocalRotation(glm::slerp(fromrot, torot, std::min(timeCount * 0.75f, 1.f)));
    timeCount += pw::Time::deltaTime();
}
