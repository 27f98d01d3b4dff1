/*
 * Checks the bounds and the repeatability of Random, then the arithmetic of the frame loop: how
 * many fixed steps a run of frames gives and how the clock treats a stall and a time scale. Both
 * work on state shared by the whole program, so the random test seeds before it draws.
 */
#include "engine/object/World.h"
#include "engine/time/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace pw;

TEST(Random, RangesKeepTheirEndsAndOneSeedRepeatsARun) {
    Random::seed(42);
    std::set<int> ints;
    // Started at the wrong ends, so that the draws themselves pull them apart.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        const int n = Random::range(3, 7);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 7);
        ints.insert(n);
        const float v = Random::value();
        ASSERT_GE(v, 0.f);
        ASSERT_LT(v, 1.f);
        const float f = Random::range(-2.f, 2.f);
        ASSERT_GE(f, -2.f);
        ASSERT_LE(f, 2.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The upper end is left out for whole numbers: 7 is never drawn, and 5000 draws surely hit the
    // other four.
    EXPECT_EQ(ints, (std::set<int>{3, 4, 5, 6}));
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    // Equal ends give that value back, even for whole numbers, where the range is strictly empty.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(2.f, 2.f), 2.f);

    Random::seed(7);
    const float a = Random::value();
    const int b = Random::range(0, 1000);
    Random::seed(7);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::range(0, 1000), b);
}

namespace {
class Stepper : public Behaviour<Stepper> {
public:
    int fixed = 0, frames = 0;
    void fixedUpdate() override {
        ++fixed;
        // Inside a fixed step deltaTime is the length of the step, not of the frame.
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    }
    void update() override { ++frames; }
};
}  // namespace

TEST(FrameLoop, FixedStepsOfTwoHundredthsFollowTheFrameTime) {
    World world;
    Stepper& s = world.createObject("s").addComponent<Stepper>();
    for (int i = 0; i < 60; ++i) world.runFrame(1 / 60.f);
    EXPECT_EQ(s.frames, 60);
    // Sixty frames make one second, and 1 / 0.02 = 50 steps.
    EXPECT_EQ(s.fixed, 50);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-5);
    world.runFrame(5.f);  // a stall is clamped
    EXPECT_NEAR(Time::deltaTime(), 1 / 3.f, 1e-6);
    Time::setTimeScale(0.5f);
    world.runFrame(1 / 60.f);
    EXPECT_NEAR(Time::deltaTime(), 1 / 120.f, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1 / 60.f, 1e-6);
    EXPECT_GT(Time::smoothDeltaTime(), 0.f);
}
