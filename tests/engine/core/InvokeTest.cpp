/*
 * Runs delayed and repeating member calls through World::runFrame and compares the frame numbers
 * they were made on. Each test has its own World and counts its frames from 1, and Caller writes
 * into a list owned by the test, so `out` must be set before a call falls due.
 */
#include "engine/object/World.h"
#include "engine/platform/base/Log.h"

#include <gtest/gtest.h>

using namespace pw;
using Lines = std::vector<std::string>;

namespace {
constexpr float kFrame = 1.f / 60.f;

class Caller : public Behaviour<Caller> {
public:
    Lines* out = nullptr;
    void A() { out->push_back("A@" + std::to_string(Time::frameCount())); }
    void B() { out->push_back("B@" + std::to_string(Time::frameCount())); }
    void Tick() { out->push_back("tick@" + std::to_string(Time::frameCount())); }
};
}  // namespace

TEST(Invoke, DelayedCallsRunInDueOrderAndCanBeCancelled) {
    Lines out;
    World world;
    Caller& c = world.createObject("c").addComponent<Caller>();
    c.out = &out;
    // Queued in the opposite order to their due times. At 1/60 s a frame, 0.02 s has passed on
    // frame 2 (0.033 s) and 0.05 s on frame 3.
    c.invoke(&Caller::B, 0.05f);
    c.invoke(&Caller::A, 0.02f);
    EXPECT_TRUE(c.isInvoking(&Caller::A));
    for (int i = 0; i < 4; ++i) world.runFrame(kFrame);
    EXPECT_EQ(out, (Lines{"A@2", "B@3"}));
    EXPECT_FALSE(c.isInvoking());

    out.clear();
    // Four frames have run, so both are due on frame 5; cancelling one method must leave the other
    // waiting.
    c.invoke(&Caller::A, 0.01f);
    c.invoke(&Caller::B, 0.01f);
    c.cancelInvoke(&Caller::A);
    world.runFrame(kFrame);
    EXPECT_EQ(out, (Lines{"B@5"}));
}

TEST(Invoke, RepeatingCallsRepeatUntilCancelled) {
    Lines out;
    World world;
    Caller& c = world.createObject("c").addComponent<Caller>();
    c.out = &out;
    // First due after one frame, then every second one: frames 1, 3 and 5.
    c.invokeRepeating(&Caller::Tick, kFrame, 2 * kFrame);
    for (int i = 0; i < 5; ++i) world.runFrame(kFrame);
    EXPECT_EQ(out, (Lines{"tick@1", "tick@3", "tick@5"}));
    c.cancelInvoke();
    world.runFrame(kFrame);
    world.runFrame(kFrame);
    EXPECT_EQ(out.size(), 3u);
}

TEST(Invoke, ARepeatPeriodOfZeroOrLessCallsOnceAndLogs) {
    Lines out, logged;
    World world;
    log::setSink([&](log::Level, std::string_view m) { logged.emplace_back(m); });
    Caller& c = world.createObject("c").addComponent<Caller>();
    c.out = &out;
    // Even with no delay the call waits for the next frame instead of running inside
    // invokeRepeating.
    c.invokeRepeating(&Caller::Tick, 0, 0);
    c.invokeRepeating(&Caller::A, 0, -1);
    for (int i = 0; i < 4; ++i) world.runFrame(kFrame);
    // The sink refers to the local `logged`, so it has to be taken out before the test returns.
    log::setSink({});
    EXPECT_EQ(out, (Lines{"tick@1", "A@1"}));
    EXPECT_EQ(logged.size(), 2u);
}

TEST(Invoke, CallsToADestroyedComponentAreDropped) {
    Lines out;
    World world;
    Caller& c = world.createObject("c").addComponent<Caller>();
    c.out = &out;
    c.invoke(&Caller::A, 0.05f);
    // The object goes at the end of frame 1, while the call is due on frame 3.
    world.destroy(c.gameObject());
    for (int i = 0; i < 5; ++i) world.runFrame(kFrame);
    EXPECT_TRUE(out.empty());
}
