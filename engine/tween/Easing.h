#pragma once
// The easing curves used by tweens and wherever the game names a curve by
// number or by name. The order of the enumerators is the game's numbering
// (0 "easeInQuad" … 21 "linear", 22 "spring", … 32 "punch") and must not change.
//
// Curves are the classic easing equations. Every curve starts at `start` for
// t = 0 and ends at `end` for t = 1, except punch, which starts and ends at
// `start`. Back, elastic and spring overshoot the range in between.

#include <string_view>

namespace pw {

enum class Ease {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,
};

inline constexpr int kEaseCount = 33;

/// The curve's value between `start` and `end` at t (clamped to [0, 1]).
float ease(Ease curve, float start, float end, float t);

/// The curve with this number; a number outside 0..32 gives linear (logged).
Ease easeFromIndex(int index);
/// The curve with this name ("easeOutExpo"); an unknown name gives linear (logged).
Ease easeFromName(std::string_view name);
std::string_view easeName(Ease curve);
inline int easeIndex(Ease curve) {
    return static_cast<int>(curve);
}

}  // namespace pw
