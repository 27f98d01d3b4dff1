#include "game/screens/CameraZoom.h"

#include "engine/render/Animator.h"
#include "game/core/Names.h"
#include "game/meta/TreasureBoxAnimator.h"
#include "game/play/WheelController.h"

#include <glm/geometric.hpp>

void CameraZoom::update() {
    if (!_CanZoom) return;
    if (pw::GameObject* box = pw::World::current().find(kTreasureBoxCloneName))
        movetowardstarget(box->transform());
}

void CameraZoom::movetowardstarget(pw::Transform& target) {
    if (!_mtransform) _mtransform = &transform();
    const glm::vec3 from = _mtransform->position();
    const glm::vec3 to = target.position();
    const float distance = glm::distance(from, to);
    if (distance > 17.f) {
        const float step = std::min(10.f * pw::Time::deltaTime(), distance);
        _mtransform->setPosition(from + (to - from) / distance * step);
        // Screen-up stays the wheel's forward axis, as in play.
        _mtransform->lookAt(to, {0, 0, 1});
        return;
    }
    arrived_ = true;
    // The box may still be settling when the camera comes within reach (a
    // narrow phone's camera, standing back, arrives sooner): it is kept in
    // the middle of the screen.
    _mtransform->lookAt(to, {0, 0, 1});
    WheelController* wheel = WheelController::Instance.get();
    if (!wheel || !wheel->_Treasure) return;
    // Every frame while near: both are no-ops once done. The animator stays
    // off until the box draws its reward, so the opening waits for that.
    if (auto* box = wheel->_Treasure->getComponent<TreasureBoxAnimator>()) box->setEnabled(true);
    if (auto* animator = wheel->_Treasure->getComponent<pw::Animator>()) animator->setTrigger("TreasureOpen");
}
