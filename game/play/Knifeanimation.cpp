/*
 * Two timed steps leave start() together: a half-second move to the local origin, whose end
 * enables the AutoRotation on child 0, and GoObj() at 1.5 s, which leaves about a second of spin
 * before the fly-off.
 */
#include "game/play/Knifeanimation.h"

#include "engine/tween/Tween.h"
#include "game/screens/AutoRotation.h"

namespace {

pw::Transform* knives(pw::GameObject& root) {
    return root.transform().childCount() > 0 ? root.transform().child(0) : nullptr;
}

}  // namespace

void Knifeanimation::start() {
    pw::tweens()
        .moveTo(pw::Handle<pw::GameObject>(&gameObject()), glm::vec3(0), 0.5f)
        .ease(pw::Ease::easeOutSine)
        .onComplete(&Knifeanimation::OnEndScaleAnimation, *this);
    invoke(&Knifeanimation::GoObj, 1.5f);
}

void Knifeanimation::OnEndScaleAnimation() {
    if (pw::Transform* k = knives(gameObject()))
        if (auto* spin = k->gameObject().getComponent<AutoRotation>()) spin->setEnabled(true);
}

void Knifeanimation::GoObj() {
    if (pw::Transform* k = knives(gameObject())) {
        // Removed before the angles are set, so the spin cannot turn the knives out of line again.
        if (auto* spin = k->gameObject().getComponent<AutoRotation>()) pw::World::current().destroyImmediate(*spin);
        k->setLocalEulerAngles(EuleranglesOfPins);
    }
    pw::tweens()
        .moveTo(pw::Handle<pw::GameObject>(&gameObject()), Destination, 1.f)
        .ease(pw::Ease::linear);
}
