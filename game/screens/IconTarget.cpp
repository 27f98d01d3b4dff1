/*
 * Supplies the steps of a collectable's flight to its counter. iconPointNear() turns the icon's
 * screen position into a scene point, moveTowards() gives the next position on the way there, and
 * countOneMore() saves the gain and pulses the icon.
 */
#include "game/screens/IconTarget.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Names.h"
#include "game/core/SavedState.h"

#include <glm/geometric.hpp>

#include <string>

pw::Camera* playCamera() {
    if (pw::Camera* camera = pw::Camera::main()) return camera;
    if (pw::GameObject* tagged = pw::World::current().findWithTag("MainCamera"))
        return tagged->getComponent<pw::Camera>();
    return nullptr;
}

namespace {
// Each coin in flight asks for its icon every frame: the look-up is kept
// until the scene's objects change.
pw::GameObject* findIcon(std::string_view name) {
    // Coins and diamonds each keep their own cache, while any other name shares the third.
    static pw::FindCache coin, diamond, other;
    pw::FindCache& cache = name == kCoinIconName ? coin : name == kDiamondIconName ? diamond : other;
    return cache.find(name);
}
}  // namespace

std::optional<glm::vec3> iconPointNear(std::string_view iconName, glm::vec3 from) {
    pw::GameObject* icon = findIcon(iconName);
    auto* rect = icon ? icon->getComponent<pw::ui::RectTransform>() : nullptr;
    pw::Camera* camera = playCamera();
    if (!rect || !camera) return std::nullopt;
    const pw::Transform& eye = camera->transform();
    // Depth is measured along the view direction, not straight to the object: with the eye at the
    // origin facing +z, a point at (3, 0, 4) has depth 4, not 5.
    const float depth = glm::dot(from - eye.position(), eye.forward());
    return camera->screenToWorld(glm::vec3(rect->screenPosition(), depth));
}

glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 d = to - from;
    const float distance = glm::length(d);
    // Landing exactly on the target prevents overshoot: from 0 to 10 in steps of 3 the positions
    // are 3, 6, 9, 10. The zero test keeps the division below from running on equal points even if
    // maxStep is negative.
    if (distance <= maxStep || distance == 0) return to;
    return from + d / distance * maxStep;
}

void pulse(pw::GameObject* object) {
    if (!object) return;
    // Without this reset, a pulse that interrupts another would start from a scale that is already
    // enlarged.
    object->transform().setLocalScale(glm::vec3(1));
    // The punch curve shakes about its start and ends there.
    pw::tweens().scaleTo(pw::Handle<pw::GameObject>(object), glm::vec3(1.3f), 0.4f).ease(pw::Ease::punch);
}

void countOneMore(const IntKey& key, pw::ui::Text* counter, pw::GameObject* icon) {
    // Saved before the counter is checked, so the gain is kept even with nothing to show it; the
    // icon then does not pulse.
    const int total = SavedState::add(key, 1);  // a balance at its top stays there
    if (!counter) return;
    counter->setText(std::to_string(total));
    pulse(icon);
}
