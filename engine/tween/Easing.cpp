/*
 * Evaluates easing curves and translates between a curve, its number and its name. ease settles
 * both ends itself, passes a t strictly between 0 and 1 to fraction for the bare shape, and then
 * stretches that shape over the caller's range. The two lookups by number and by name fall back to
 * linear with a warning, so a bad value in game data still gives a usable curve. Nothing here
 * keeps state between calls.
 */
#include "engine/tween/Easing.h"

#include "engine/platform/base/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace pw {

namespace {

// A name's place in this table is the value of its enumerator: easeFromName casts the index it
// finds and easeName indexes with the enumerator. Reordering one side alone gives wrong curves
// without any error, and a name left out would compile and leave an empty last entry.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "easeInQuad",     "easeOutQuad",      "easeInOutQuad",  "easeInCubic", "easeOutCubic",  "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint", "easeOutQuint",  "easeInOutQuint",
    "easeInSine",     "easeOutSine",      "easeInOutSine",  "easeInExpo",  "easeOutExpo",   "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "linear",      "spring",        "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack", "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};

constexpr double kPi = std::numbers::pi;
// With this value easeInBack dips to about -0.1 near t = 0.42, a tenth of the range before the
// start.
constexpr double kBackOvershoot = 1.70158;
constexpr double kElasticPeriod = 0.3;

// Each curve below maps t in [0, 1] to the fraction of the way from start to
// end (0 at t = 0, 1 at t = 1), so that value = start + (end - start) * f(t).

double outBounce(double t) {
    // Four parabolas of equal steepness. Since 7.5625 is 2.75 squared, the first reaches 1 at t =
    // 1/2.75. Each later one shifts t to the middle of its arc and adds the height of its low
    // point, so neighbours meet at 1: at t = 2/2.75 the second gives 7.5625 * (0.5/2.75)^2 + 0.75
    // = 0.25 + 0.75.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// Elastic decay with period p and the amplitude equal to the range
// (phase shift s = p / 4, the usual choice when no amplitude is given).
double elasticWave(double t, double p) {
    // At t = 0 this is sin(-pi/2) = -1, for any period. The elastic curves rely on it:
    // easeOutElastic begins at -1 + 1 = 0.
    return std::sin((t - p / 4) * (2 * kPi) / p);
}

// Expects t inside (0, 1). Some formulas miss their ends slightly, such as easeInExpo with 2^-10,
// about 0.001, at t = 0, which is why ease answers the ends without calling this.
double fraction(Ease curve, double t) {
    switch (curve) {
        case Ease::easeInQuad:
            return t * t;
        case Ease::easeOutQuad:
            return -t * (t - 2);
        case Ease::easeInOutQuad:
            // The in-out curves double t, so each half runs over a unit of its own and covers half
            // of the range. Here t = 0.75 becomes 1.5, then 0.5, and gives -0.5 * (0.5 * -1.5 - 1)
            // = 0.875.
            t *= 2;
            if (t < 1) return 0.5 * t * t;
            t -= 1;
            return -0.5 * (t * (t - 2) - 1);
        case Ease::easeInCubic:
            return t * t * t;
        case Ease::easeOutCubic:
            t -= 1;
            return t * t * t + 1;
        case Ease::easeInOutCubic:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t + 2);
        case Ease::easeInQuart:
            return t * t * t * t;
        case Ease::easeOutQuart:
            // t - 1 is negative, but its fourth power is positive, so the sign is turned here; the
            // odd powers of easeOutCubic and easeOutQuint keep theirs.
            t -= 1;
            return -(t * t * t * t - 1);
        case Ease::easeInOutQuart:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t;
            t -= 2;
            return -0.5 * (t * t * t * t - 2);
        case Ease::easeInQuint:
            return t * t * t * t * t;
        case Ease::easeOutQuint:
            t -= 1;
            return t * t * t * t * t + 1;
        case Ease::easeInOutQuint:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t * t * t + 2);
        case Ease::easeInSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::easeOutSine:
            return std::sin(t * kPi / 2);
        case Ease::easeInOutSine:
            return -0.5 * (std::cos(kPi * t) - 1);
        case Ease::easeInExpo:
            return std::pow(2.0, 10 * (t - 1));
        case Ease::easeOutExpo:
            return 1 - std::pow(2.0, -10 * t);
        case Ease::easeInOutExpo:
            // Both halves give 0.5 where the doubled t is 1, so the curve has no jump in the
            // middle.
            t *= 2;
            if (t < 1) return 0.5 * std::pow(2.0, 10 * (t - 1));
            t -= 1;
            return 0.5 * (2 - std::pow(2.0, -10 * t));
        case Ease::easeInCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::easeOutCirc:
            t -= 1;
            return std::sqrt(1 - t * t);
        case Ease::easeInOutCirc:
            t *= 2;
            if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1);
            // Shifts the second half to [-1, 0], which keeps 1 - t * t from going negative under
            // the root.
            t -= 2;
            return 0.5 * (std::sqrt(1 - t * t) + 1);
        case Ease::linear:
            return t;
        case Ease::spring:
            // A wobble that settles on the end:
            //   f(t) = (sin(pi t (0.2 + 2.5 t^3)) (1 - t)^2.2 + t) (1 + 1.2 (1 - t))
            // f(0) = 0, f(1) = 1, overshooting past 1 on the way.
            return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) *
                   (1 + 1.2 * (1 - t));
        case Ease::easeInBounce:
            // An "in" bounce is the "out" bounce played backwards and upside down.
            return 1 - outBounce(1 - t);
        case Ease::easeOutBounce:
            return outBounce(t);
        case Ease::easeInOutBounce:
            if (t < 0.5) return 0.5 * (1 - outBounce(1 - 2 * t));
            return 0.5 * outBounce(2 * t - 1) + 0.5;
        case Ease::easeInBack: {
            const double s = kBackOvershoot;
            // Negative while t is below s / (s + 1), about 0.63, so the value first moves away
            // from the end.
            return t * t * ((s + 1) * t - s);
        }
        case Ease::easeOutBack: {
            const double s = kBackOvershoot;
            t -= 1;
            return t * t * ((s + 1) * t + s) + 1;
        }
        case Ease::easeInOutBack: {
            // Each half is scaled by 0.5, which would also halve the overshoot; the larger s
            // brings it back to about a tenth of the whole range.
            const double s = kBackOvershoot * 1.525;
            t *= 2;
            if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5 * (t * t * ((s + 1) * t + s) + 2);
        }
        case Ease::easeInElastic:
            t -= 1;
            return -std::pow(2.0, 10 * t) * elasticWave(t, kElasticPeriod);
        case Ease::easeOutElastic:
            return std::pow(2.0, -10 * t) * elasticWave(t, kElasticPeriod) + 1;
        case Ease::easeInOutElastic: {
            const double p = kElasticPeriod * 1.5;
            // Maps t to (-1, 1). At 0 the wave is -1, so the first branch tends to 0.5 and the
            // second gives -0.5 + 1 = 0.5, and the halves join.
            t = t * 2 - 1;
            if (t < 0) return -0.5 * std::pow(2.0, 10 * t) * elasticWave(t, p);
            return 0.5 * std::pow(2.0, -10 * t) * elasticWave(t, p) + 1;
        }
        case Ease::punch:
            // A decaying shake about the start, one amplitude of the range:
            //   f(t) = 2^(-10 t) sin(2 pi t / 0.3)
            // f(0) = 0 and, by definition, f(1) = 0: it starts and ends at start.
            return std::pow(2.0, -10 * t) * std::sin(2 * kPi * t / kElasticPeriod);
    }
    // Reached only when the enum holds a value without a case; it then behaves as linear.
    return t;
}

}  // namespace

// A NaN t fails the t > 0 test and so returns start instead of spreading into positions and
// colours.
float ease(Ease curve, float start, float end, float t) {
    // The ends are exact for every curve (no rounding left by cos, pow, ...),
    // so a finished tween sits exactly on its target.
    if (!(t > 0)) return start;
    if (t >= 1) return curve == Ease::punch ? start : end;
    const double f = fraction(curve, double(t));
    // The result is not clamped to the range: a fraction of -0.1 between 0 and 10 gives -1.
    return float(double(start) + (double(end) - double(start)) * f);
}

Ease easeFromIndex(int index) {
    if (index < 0 || index >= kEaseCount) {
        log::warn("easing curve number {} does not exist (0 to {}); using linear", index, kEaseCount - 1);
        return Ease::linear;
    }
    return static_cast<Ease>(index);
}

Ease easeFromName(std::string_view name) {
    auto it = std::find(kNames.begin(), kNames.end(), name);
    // The match is exact, letter case included.
    if (it == kNames.end()) {
        log::warn("easing curve \"{}\" does not exist; using linear", name);
        return Ease::linear;
    }
    return static_cast<Ease>(it - kNames.begin());
}

std::string_view easeName(Ease curve) {
    const int i = static_cast<int>(curve);
    // A value outside the table is reported as linear, matching what fraction does with it, but
    // without a log entry.
    return i >= 0 && i < kEaseCount ? kNames[size_t(i)] : std::string_view("linear");
}

}  // namespace pw
