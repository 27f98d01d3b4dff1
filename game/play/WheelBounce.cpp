/*
 * Builds the short vertical spring of a wheel's body, or an empty tween when the wheel has no
 * children.
 */
#include "game/play/WheelBounce.h"

namespace WheelBounce {

pw::Tween springBody(pw::Component& wheel, float y) {
    if (wheel.transform().childCount() == 0) return {};
    pw::Handle<pw::GameObject> body(&wheel.transform().child(0)->gameObject());
    return pw::tweens().moveTo(body, pw::TweenAxis::Y, y, 0.1f).ease(pw::Ease::spring);
}

}  // namespace WheelBounce
