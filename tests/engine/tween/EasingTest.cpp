/*
 * Compares the engine's easing curves with a second, independent set of equations kept in a table.
 * The table gives the expected value for a curve number, and the engine is asked for the same
 * curve by number, start, end and time. Because both sides are matched by position, the table's
 * order has to follow the engine's numbering. The remaining tests pin the exact end values, the
 * names and numbers, and the fallback for unknown ones, which is observed through the process-wide
 * log sink.
 */
#include "engine/platform/base/Log.h"
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace pw;

namespace {

// The classic easing equations in their textbook form: t elapsed, b start,
// c change, d duration.
using Curve = std::function<double(double t, double b, double c, double d)>;
const double PI = 3.14159265358979323846;

// Four arcs of one parabola, each shifted so that it reaches 1 where it meets the next: at t =
// 1/2.75 the first gives 7.5625 / 7.5625 = 1. For t = 0.5 with b 0, c 1, d 1 the second applies: t
// becomes -1/22, the square term 0.015625, the result 0.765625.
double outBounce(double t, double b, double c, double d) {
    t /= d;
    if (t < (1 / 2.75)) return c * (7.5625 * t * t) + b;
    if (t < (2 / 2.75)) {
        t -= 1.5 / 2.75;
        return c * (7.5625 * t * t + .75) + b;
    }
    if (t < (2.5 / 2.75)) {
        t -= 2.25 / 2.75;
        return c * (7.5625 * t * t + .9375) + b;
    }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + .984375) + b;
}
double inBounce(double t, double b, double c, double d) {
    // Plays the outward bounce backwards and takes it from the full change. The start is passed as
    // 0 and added once outside; passing b would cancel it. At a quarter of the way from 0 to 1
    // this is 1 - 0.97265625 = 0.02734375.
    return c - outBounce(d - t, 0, c, d) + b;
}

struct Row {
    const char* name;
    Curve f;
};

// The position in the list is the curve's number: linear has to stay at 21, spring at 22 and punch
// at 32. A row added or moved here must match the engine's numbering. The list is static, so the
// returned reference stays valid.
const std::vector<Row>& textbook() {
    static const std::vector<Row> rows = {
        {"easeInQuad",
         [](double t, double b, double c, double d) {
             t /= d;
             return c * t * t + b;
         }},
        {"easeOutQuad",
         [](double t, double b, double c, double d) {
             t /= d;
             return -c * t * (t - 2) + b;
         }},
        {"easeInOutQuad",
         [](double t, double b, double c, double d) {
             // Dividing by half the duration makes t run from 0 to 2, with 1 as the midpoint; the
             // other in-out curves do the same. At three quarters of the way from 0 to 1, t is
             // 1.5, then 0.5, and the result is 0.875.
             t /= d / 2;
             if (t < 1) return c / 2 * t * t + b;
             --t;
             return -c / 2 * (t * (t - 2) - 1) + b;
         }},
        {"easeInCubic",
         [](double t, double b, double c, double d) {
             t /= d;
             return c * t * t * t + b;
         }},
        {"easeOutCubic",
         [](double t, double b, double c, double d) {
             t = t / d - 1;
             return c * (t * t * t + 1) + b;
         }},
        {"easeInOutCubic",
         [](double t, double b, double c, double d) {
             t /= d / 2;
             if (t < 1) return c / 2 * t * t * t + b;
             t -= 2;
             return c / 2 * (t * t * t + 2) + b;
         }},
        {"easeInQuart",
         [](double t, double b, double c, double d) {
             t /= d;
             return c * t * t * t * t + b;
         }},
        {"easeOutQuart",
         [](double t, double b, double c, double d) {
             t = t / d - 1;
             // An even power loses the sign of the negative t, so the term is subtracted from 1
             // where the cubic adds it. Halfway from 0 to 1 this gives 1 - 0.0625 = 0.9375.
             return -c * (t * t * t * t - 1) + b;
         }},
        {"easeInOutQuart",
         [](double t, double b, double c, double d) {
             t /= d / 2;
             if (t < 1) return c / 2 * t * t * t * t + b;
             t -= 2;
             return -c / 2 * (t * t * t * t - 2) + b;
         }},
        {"easeInQuint",
         [](double t, double b, double c, double d) {
             t /= d;
             return c * t * t * t * t * t + b;
         }},
        {"easeOutQuint",
         [](double t, double b, double c, double d) {
             t = t / d - 1;
             return c * (t * t * t * t * t + 1) + b;
         }},
        {"easeInOutQuint",
         [](double t, double b, double c, double d) {
             t /= d / 2;
             if (t < 1) return c / 2 * t * t * t * t * t + b;
             t -= 2;
             return c / 2 * (t * t * t * t * t + 2) + b;
         }},
        {"easeInSine",
         [](double t, double b, double c, double d) { return -c * std::cos(t / d * (PI / 2)) + c + b; }},
        {"easeOutSine",
         [](double t, double b, double c, double d) { return c * std::sin(t / d * (PI / 2)) + b; }},
        {"easeInOutSine",
         [](double t, double b, double c, double d) { return -c / 2 * (std::cos(PI * t / d) - 1) + b; }},
        {"easeInExpo", [](double t, double b, double c,
                          double d) { return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b; }},
        {"easeOutExpo", [](double t, double b, double c,
                           double d) { return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b; }},
        {"easeInOutExpo",
         [](double t, double b, double c, double d) {
             // The powers of two never reach zero, so the ends are returned directly. Without this
             // the curve would start about 0.0005 of c away from b.
             if (t == 0) return b;
             if (t == d) return b + c;
             t /= d / 2;
             if (t < 1) return c / 2 * std::pow(2, 10 * (t - 1)) + b;
             t -= 1;
             return c / 2 * (-std::pow(2, -10 * t) + 2) + b;
         }},
        {"easeInCirc",
         [](double t, double b, double c, double d) {
             t /= d;
             return -c * (std::sqrt(1 - t * t) - 1) + b;
         }},
        {"easeOutCirc",
         [](double t, double b, double c, double d) {
             t = t / d - 1;
             return c * std::sqrt(1 - t * t) + b;
         }},
        {"easeInOutCirc",
         [](double t, double b, double c, double d) {
             t /= d / 2;
             if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
             t -= 2;
             return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
         }},
        {"linear", [](double t, double b, double c, double d) { return c * t / d + b; }},
        {"spring",
         [](double t, double b, double c, double d) {
             const double v = t / d;
             // The swing fades out by the factor (1 - v) to a power, so f is exactly 0 at v = 0
             // and 1 at v = 1, while in between it may pass 1.
             const double f = (std::sin(v * PI * (0.2 + 2.5 * v * v * v)) * std::pow(1 - v, 2.2) + v) *
                              (1 + (1.2 * (1 - v)));
             return b + c * f;
         }},
        {"easeInBounce", inBounce},
        {"easeOutBounce", outBounce},
        {"easeInOutBounce",
         [](double t, double b, double c, double d) {
             // Each half runs a whole bounce at double speed and half height, the second raised by
             // half the change so that the two meet in the middle.
             if (t < d / 2) return inBounce(t * 2, 0, c, d) * .5 + b;
             return outBounce(t * 2 - d, 0, c, d) * .5 + c * .5 + b;
         }},
        {"easeInBack",
         [](double t, double b, double c, double d) {
             const double s = 1.70158;
             t /= d;
             // The bracket is negative while t is below s / (s + 1), about 0.63, so the curve
             // first moves away from the target, by about a tenth of c near t = 0.42.
             return c * t * t * ((s + 1) * t - s) + b;
         }},
        {"easeOutBack",
         [](double t, double b, double c, double d) {
             const double s = 1.70158;
             t = t / d - 1;
             return c * (t * t * ((s + 1) * t + s) + 1) + b;
         }},
        {"easeInOutBack",
         [](double t, double b, double c, double d) {
             double s = 1.70158;
             t /= d / 2;
             if (t < 1) {
                 s *= 1.525;
                 return c / 2 * (t * t * ((s + 1) * t - s)) + b;
             }
             s *= 1.525;
             t -= 2;
             return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
         }},
        {"easeInElastic",
         [](double t, double b, double c, double d) {
             if (t == 0) return b;
             t /= d;
             if (t == 1) return b + c;
             // The wave's period p is 0.3 of the duration and s shifts it by a quarter period. At
             // the end the sine is therefore -1 and the formula arrives at b + c.
             const double p = d * .3, a = c, s = p / 4;
             t -= 1;
             return -(a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * PI) / p)) + b;
         }},
        {"easeOutElastic",
         [](double t, double b, double c, double d) {
             if (t == 0) return b;
             t /= d;
             if (t == 1) return b + c;
             const double p = d * .3, a = c, s = p / 4;
             return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * PI) / p) + c + b;
         }},
        {"easeInOutElastic",
         [](double t, double b, double c, double d) {
             if (t == 0) return b;
             t /= d / 2;
             // The end is at 2 and not 1, because t was divided by half the duration.
             if (t == 2) return b + c;
             const double p = d * (.3 * 1.5), a = c, s = p / 4;
             if (t < 1) {
                 t -= 1;
                 return -.5 * (a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * PI) / p)) + b;
             }
             t -= 1;
             return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * PI) / p) * .5 + c + b;
         }},
        {"punch",
         [](double t, double b, double c, double d) {
             const double v = t / d;
             // Punch swings around its start and ends there. The formula would leave a small
             // remainder at v = 1, so both ends return b exactly.
             if (v == 0 || v == 1) return b;
             const double period = 0.3;
             return b + c * std::pow(2, -10 * v) * std::sin(v * (2 * PI) / period);
         }},
    };
    return rows;
}

}  // namespace

TEST(Easing, EveryCurveMatchesItsTextbookEquation) {
    const auto& rows = textbook();
    // Fatal on purpose: the loops below index the table up to kEaseCount.
    ASSERT_EQ(int(rows.size()), kEaseCount);
    struct Range {
        float start, end;
    };
    // The second range starts away from zero and runs downwards, which exposes a curve that
    // confuses the end value with the change.
    for (Range r : {Range{0, 1}, Range{2, -3}}) {
        for (int i = 0; i < kEaseCount; ++i) {
            const Ease curve = easeFromIndex(i);
            ASSERT_EQ(easeName(curve), rows[size_t(i)].name) << "curve number " << i;
            // These fractions are exact in binary, so the equations' comparisons with 0 and 1 hit
            // as intended.
            for (float t : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
                // The equations take a change where the engine takes an end: 2 to -3 becomes c =
                // -5. With a duration of 1, t is passed on as it is.
                const double expected = rows[size_t(i)].f(t, r.start, r.end - r.start, 1.0);
                // The tolerance grows with the distance covered, since float rounding does too:
                // 2e-6 for 0 to 1 and 1e-5 for 2 to -3.
                EXPECT_NEAR(ease(curve, r.start, r.end, t), expected, 2e-6 * std::abs(r.end - r.start))
                    << rows[size_t(i)].name << " at t=" << t << " from " << r.start << " to " << r.end;
            }
        }
    }
}

TEST(Easing, EndsAreExactAndPunchReturnsToItsStart) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease curve = static_cast<Ease>(i);
        EXPECT_EQ(ease(curve, 2.f, -3.f, 0.f), 2.f) << easeName(curve);
        EXPECT_EQ(ease(curve, 2.f, -3.f, 1.f), curve == Ease::punch ? 2.f : -3.f) << easeName(curve);
        // Outside [0, 1] the curve holds its ends.
        EXPECT_EQ(ease(curve, 2.f, -3.f, -0.5f), 2.f) << easeName(curve);
        // Compared with the curve's own value at 1 and not with -3, so that it holds for punch as
        // well.
        EXPECT_EQ(ease(curve, 2.f, -3.f, 1.5f), ease(curve, 2.f, -3.f, 1.f)) << easeName(curve);
    }
}

TEST(Easing, NamesAndNumbersRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease curve = easeFromIndex(i);
        EXPECT_EQ(easeIndex(curve), i);
        EXPECT_EQ(easeFromName(easeName(curve)), curve) << easeName(curve);
    }
    // Fixed pairs of names and numbers. The round trip above would still pass if the curves were
    // renumbered consistently; these lines would not.
    EXPECT_EQ(easeName(Ease::easeInQuad), "easeInQuad");
    EXPECT_EQ(easeFromIndex(21), Ease::linear);
    EXPECT_EQ(easeFromIndex(22), Ease::spring);
    EXPECT_EQ(easeFromIndex(32), Ease::punch);
}

TEST(Easing, UnknownNumbersAndNamesFallBackToLinearAndAreLogged) {
    std::vector<std::string> lines;
    // The sink holds a reference to lines and copies the text it is given.
    log::setSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(easeFromIndex(-1), Ease::linear);
    EXPECT_EQ(easeFromIndex(33), Ease::linear);
    EXPECT_EQ(easeFromName("easeOutWobble"), Ease::linear);
    EXPECT_EQ(easeFromName(""), Ease::linear);
    // Removed before the first fatal assertion, which could leave the test early with a sink
    // pointing at a destroyed vector.
    log::setSink({});
    // One line for each of the four bad inputs, in the order of the calls, which the indexes below
    // rely on. The empty name has no text to search for, so its line is only counted.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("-1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("33"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("easeOutWobble"), std::string::npos) << lines[2];
}
