/*
 * Runs coroutines owned by components and checks two things: at which point of a frame each kind
 * of wait resumes, and that a sequence ends when something it needs is gone. A sequence runs at
 * once up to its first wait, then the world's scheduler resumes it from runFrame. What can end it
 * is its owner, the component whose member it is, or an object passed to it by reference. The
 * lines in `out` and the counters show when a body ran, and runningCount() shows whether the
 * scheduler still holds it.
 */
#include "engine/object/World.h"
#include "engine/time/Sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace pw;
using Lines = std::vector<std::string>;

namespace {
constexpr float kFrame = 1.f / 60.f;

class Actor : public Behaviour<Actor> {
public:
    // Stays null in the tests that only count ticks; lateUpdate() allows for that, Waits() and
    // Child() do not.
    std::vector<std::string>* out = nullptr;
    bool flag = false;
    int ticks = 0;

    Sequence Waits() {
        out->push_back("begin");
        co_await NextFrame{};
        out->push_back("next-frame@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds{0.1f};
        out->push_back("seconds@" + std::to_string(Time::frameCount()));
        // The condition reads a member through `this`, so it may be asked only while the component
        // lives.
        co_await WaitUntil{[this] { return flag; }};
        out->push_back("condition");
        co_await EndOfFrame{};
        out->push_back("end-of-frame");
        co_await Child();
        out->push_back("after-child");
    }
    Sequence Child() {
        out->push_back("child");
        co_await NextFrame{};
        out->push_back("child-done");
    }
    Sequence Forever() {
        for (;;) {
            // Counts before waiting, so starting the sequence already makes one tick.
            ++ticks;
            co_await NextFrame{};
        }
    }
    Sequence DestroySelfThenContinue() {
        co_await NextFrame{};
        // Frees the component this coroutine is a member of while it is running; from here on the
        // body must not touch `this`.
        World::current().destroyImmediate(gameObject());
        co_return;
    }
    void lateUpdate() override {
        if (out) out->push_back("late");
    }
};
}  // namespace

TEST(Sequences, WaitsResumeWhenTheirConditionHolds) {
    Lines out;
    World world;
    Actor& a = world.createObject("a").addComponent<Actor>();
    a.out = &out;
    a.startSequence(a.Waits());
    EXPECT_EQ(out, (Lines{"begin"})) << "runs up to its first wait at once";

    world.runFrame(kFrame);  // frame 1
    EXPECT_EQ(out, (Lines{"begin", "next-frame@1", "late"}));
    out.clear();
    for (int frame = 2; frame <= 8; ++frame) world.runFrame(kFrame);
    // The wait began at 1/60 s, so it ends at frame 7 (7/60 s).
    const Lines late(5, "late");
    Lines expected(late);
    // Frames 2 to 6 give the five plain lines. On frame 7 the wait ends ahead of the late step,
    // and frame 8 adds the last line.
    expected.insert(expected.end(), {"seconds@7", "late", "late"});
    EXPECT_EQ(out, expected);
    a.flag = true;
    out.clear();
    world.runFrame(kFrame);
    // Condition seen after update; end-of-frame after the late step; the child runs at once.
    EXPECT_EQ(out, (Lines{"condition", "late", "end-of-frame", "child"}));
    out.clear();
    // The child began at the end of frame 9, so it finishes on frame 10, and its parent goes on
    // only on frame 11.
    world.runFrame(kFrame);
    world.runFrame(kFrame);
    EXPECT_EQ(out, (Lines{"child-done", "late", "after-child", "late"}))
        << "the parent resumes in the pass after its child ends";
}

TEST(Sequences, EndWithTheirObjectAndNeverResumeIntoADestroyedComponent) {
    World world;
    Actor& a = world.createObject("a").addComponent<Actor>();
    a.startSequence(a.Forever());
    world.runFrame(kFrame);
    // One tick from the start itself and one from frame 1.
    EXPECT_EQ(a.ticks, 2);
    EXPECT_EQ(world.scheduler().runningCount(), 1u);
    world.destroy(a.gameObject());
    world.runFrame(kFrame);
    EXPECT_EQ(world.scheduler().runningCount(), 0u);

    // A sequence that destroys its own object mid-run is ended safely.
    Actor& b = world.createObject("b").addComponent<Actor>();
    // Resumes on the first frame and destroys its owner there; the second frame would resume it
    // again if the scheduler still held it.
    b.startSequence(b.DestroySelfThenContinue());
    world.runFrame(kFrame);
    world.runFrame(kFrame);
    EXPECT_EQ(world.scheduler().runningCount(), 0u);

    // Destroying only the component ends its sequences too.
    GameObject& host = world.createObject("host");
    Actor& c = host.addComponent<Actor>();
    SequenceRef ref = c.startSequence(c.Forever());
    // The object stays, so this shows that a sequence hangs on its component and not just on the
    // object.
    world.destroy(c);
    world.runFrame(kFrame);
    EXPECT_FALSE(ref.running());
}

TEST(Sequences, DeactivatingTheObjectStopsThemAndStopCanBeCalled) {
    World world;
    Actor& a = world.createObject("a").addComponent<Actor>();
    SequenceRef ref = a.startSequence(a.Forever());
    a.gameObject().setActive(false);
    // Stopped inside setActive, with no frame in between.
    EXPECT_FALSE(ref);
    a.gameObject().setActive(true);
    SequenceRef again = a.startSequence(a.Forever());
    a.stopSequence(again);
    // Noted after both sequences made their first tick. Unchanged after a frame, it shows that the
    // stopped one stays stopped and that activating the object did not revive the earlier one.
    const int ticks = a.ticks;
    world.runFrame(kFrame);
    EXPECT_EQ(a.ticks, ticks);
}

namespace {
// A wheel whose flash a pin starts: the sequence is the pin's, its body runs
// on the wheel.
class Wheel : public Behaviour<Wheel> {
public:
    int flashes = 0;
    Sequence Flash() {
        for (;;) {
            ++flashes;
            co_await NextFrame{};
        }
    }
};
class Pin : public Behaviour<Pin> {};

// A free sequence that works on an object passed to it.
Sequence Nudge(GameObject& target) {
    for (;;) {
        // Moves the target before the first wait, so one step is made as soon as the sequence
        // starts.
        target.transform().translate({0, 1, 0});
        co_await NextFrame{};
    }
}
}  // namespace

TEST(Sequences, ARunOnAnotherComponentEndsWhenThatComponentGoes) {
    // Each way the wheel can go while the pin's sequence runs its member.
    const std::vector<std::pair<const char*, std::function<void(World&, Wheel&)>>> ways = {
        {"its object destroyed at the end of the frame", [](World& w, Wheel& c) { w.destroy(c.gameObject()); }},
        {"its object destroyed at once", [](World& w, Wheel& c) { w.destroyImmediate(c.gameObject()); }},
        {"the component alone destroyed", [](World& w, Wheel& c) { w.destroyImmediate(c); }},
        {"its object destroyed a little later", [](World& w, Wheel& c) { w.destroy(c.gameObject(), 0.05f); }},
    };
    // A fresh World for each way, so that nothing left by one can hide a fault in the next.
    for (const auto& [way, destroy] : ways) {
        SCOPED_TRACE(way);
        World world;
        Pin& pin = world.createObject("pin").addComponent<Pin>();
        Wheel& wheel = world.createObject("wheel").addComponent<Wheel>();
        // The pin owns the run, but the coroutine works on the wheel's members. Ending it with the
        // pin alone would not be enough, as here the pin outlives the wheel.
        SequenceRef flash = pin.startSequence(wheel.Flash());
        world.runFrame(kFrame);
        EXPECT_EQ(wheel.flashes, 2);
        destroy(world, wheel);
        // Under the sanitizers a resume into the freed wheel stops the test here.
        for (int i = 0; i < 6; ++i) world.runFrame(kFrame);
        EXPECT_FALSE(flash.running());
        EXPECT_EQ(world.scheduler().runningCount(), 0u);
    }
}

TEST(Sequences, AnObjectPassedByReferenceEndsTheSequenceWhenDestroyed) {
    World world;
    Pin& pin = world.createObject("pin").addComponent<Pin>();
    GameObject& target = world.createObject("target");
    SequenceRef nudge = pin.startSequence(Nudge(target));
    world.runFrame(kFrame);
    // One unit from the start and one from frame 1.
    EXPECT_NEAR(target.transform().position().y, 2.f, 1e-5f);
    // The target goes at the end of the next frame; the frame after that is the first that could
    // resume into freed memory.
    world.destroy(target);
    world.runFrame(kFrame);
    world.runFrame(kFrame);
    EXPECT_FALSE(nudge.running());

    // The owner still ends it as before, and the wheel lives on untouched.
    Wheel& wheel = world.createObject("wheel").addComponent<Wheel>();
    SequenceRef flash = pin.startSequence(wheel.Flash());
    // The opposite case to the wheel going: the owner dies while the component that the body works
    // on stays.
    world.destroy(pin.gameObject());
    world.runFrame(kFrame);
    // Read after the frame whose end removes the pin, since the sequence may still have run during
    // it. From here the count must stand still.
    const int flashes = wheel.flashes;
    world.runFrame(kFrame);
    EXPECT_FALSE(flash.running());
    EXPECT_EQ(wheel.flashes, flashes);
}
