#pragma once
// The bounce a landed pin gives a wheel, the same for a level's wheel and the
// endless one: the wheel's body (its first child) springs up a little in a
// tenth of a second and, once there, back down. Each wheel chains the two
// halves itself (HitAnimation, then OnEndAnimation), so that the way back is
// skipped when the wheel is gone.
#include "engine/object/World.h"
#include "engine/tween/Tween.h"

namespace WheelBounce {

/// How high the body springs.
inline constexpr float kHeight = 0.2f;

/// Springs the body of `wheel` to height `y`; a tween that does nothing when
/// the wheel has no body.
pw::Tween springBody(pw::Component& wheel, float y);

}  // namespace WheelBounce
