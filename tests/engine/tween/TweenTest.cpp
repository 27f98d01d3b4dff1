/*
 * Drives the tween system frame by frame and checks the values, counts and completion calls it
 * leaves behind. Each test builds its own World, starts tweens through tweens(), which works on
 * the current world, and steps time in frames of 1/60 s, so durations turn into frame counts: 0.5
 * s is 30 frames. The World has to exist before the first tweens() call. Small components stand in
 * for the users of tweens: one holds a colour, one counts completions, one chains a second move
 * onto the first.
 */
#include "engine/object/Colorable.h"
#include "engine/object/World.h"
#include "engine/platform/base/Log.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace pw;

namespace {
constexpr float kFrame = 1.f / 60.f;

// Runs whole frames of the world, not just the tween system, so component updates such as
// Bouncer's take part too.
void runFrames(World& world, int n) {
    for (int i = 0; i < n; ++i) world.runFrame(kFrame);
}

// A component with one colour, standing in for images and renderers.
class Tint : public Behaviour<Tint>, public Colorable {
  public:
    // Starts as opaque white, since glm fills all four components with 1. It is public so that a
    // test can change one channel while a tween runs.
    glm::vec4 value{1};
    glm::vec4 color() const override { return value; }
    void setColor(glm::vec4 c) override { value = c; }
};

// Counts completion calls in a counter that outlives it.
class Listener : public Behaviour<Listener> {
  public:
    // Must point at a live counter before a completion arrives, because done() and doneWith()
    // increment straight through it. The count lives outside the component so that a test can
    // still read it after the component is destroyed.
    int* calls = nullptr;
    int lastArgument = 0;
    void done() { ++*calls; }
    void doneWith(int argument) {
        ++*calls;
        lastArgument = argument;
    }
};

// The landing bounce of a wheel body: up to 0.2, and back to 0 when there.
class Bouncer : public Behaviour<Bouncer> {
  public:
    Handle<GameObject> body;
    int hitsThisFrame = 0;
    // Starts the rise and chains the fall: back() runs when the rise completes. A later hit that
    // replaces the rise also drops its completion, so the newest rise is the one that leads to the
    // fall.
    void hit() {
        tweens().moveTo(body, TweenAxis::Y, 0.2f, 0.1f).ease(Ease::spring).onComplete(&Bouncer::back, *this);
    }
    void back() { tweens().moveTo(body, TweenAxis::Y, 0.f, 0.1f).ease(Ease::spring); }
    // Starts one rise per counted hit, so two hits in one frame start two tweens together.
    // Counting down to 0 also keeps the same hits from being played again in the next frame.
    void update() override {
        for (; hitsThisFrame > 0; --hitsThisFrame) hit();
    }
};

// Compares with a tolerance, for positions that went through easing or a parent's transform and so
// carry rounding errors. EXPECT rather than ASSERT lets all three axes report in one run.
void expectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}
}  // namespace

// The lookup before the first tweens() call must find nothing, which shows that creating a World
// does not add the system by itself. The second call has to return the same object, or running
// tweens would be split between two systems.
TEST(Tween, TheSystemIsAddedToTheCurrentWorldOnFirstUse) {
    World world;
    EXPECT_EQ(world.system<TweenSystem>(), nullptr);
    TweenSystem& first = tweens();
    EXPECT_EQ(world.system<TweenSystem>(), &first);
    EXPECT_EQ(&tweens(), &first);
}

TEST(Tween, WaitsForItsDelayThenArrivesExactlyAfterItsDuration) {
    World world;
    GameObject& card = world.createObject("card");
    int calls = 0;
    const glm::vec3 target{1, 2, 3};
    // The delay is 6 frames and the move 30, so the tween arrives in frame 36. The checks fall
    // after frames 5, 21, 35 and 36.
    tweens().moveTo(card, target, 0.5f).ease(Ease::easeOutExpo).delay(0.1f).onComplete([&] { ++calls; });

    runFrames(world, 5);  // 0.083 s: still waiting
    EXPECT_EQ(card.transform().localPosition(), glm::vec3(0));
    runFrames(world, 16);                     // 0.35 s: half way through the move
    // Of the 0.35 s that have passed, 0.25 s belong to the move, so its progress is 0.5. The curve
    // 1 - 2^(-10t) then gives 1 - 2^-5 = 0.96875.
    const float f = 1 - std::pow(2.f, -5.f);  // easeOutExpo at one half
    expectVec(card.transform().localPosition(), target * f, 1e-4f);
    runFrames(world, 14);  // 0.583 s
    EXPECT_NE(card.transform().localPosition(), target);
    EXPECT_EQ(calls, 0);
    runFrames(world, 1);  // 0.6 s: there
    EXPECT_EQ(card.transform().localPosition(), target);
    EXPECT_EQ(calls, 1);
    // The extra frames show that a finished tween neither calls back again nor disturbs the
    // position, and that it has left the system's count.
    runFrames(world, 30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(card.transform().localPosition(), target);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST(Tween, ReadsItsStartValueWhenItsDelayEnds) {
    World world;
    GameObject& card = world.createObject("card");
    tweens().moveTo(card, {10, 0, 0}, 0.5f).delay(0.25f);
    runFrames(world, 5);
    card.transform().setLocalPosition({4, 0, 0});  // moved by someone else while the tween waits
    runFrames(world, 10 + 15);                     // the delay is over, then half the move
    // Half way from 4 to 10 is 7. Had the start been read when the tween was made, it would be 0
    // and the result 5.
    expectVec(card.transform().localPosition(), {7, 0, 0}, 1e-4f);
}

TEST(Tween, SingleAxisMoveLeavesTheOtherAxesToOthers) {
    World world;
    GameObject& body = world.createObject("body");
    body.transform().setLocalPosition({1, 2, 3});
    tweens().moveTo(body, TweenAxis::Y, 7.f, 0.2f).ease(Ease::easeInOutCubic);
    // The 0.2 s take 12 frames, so x goes from 1 to 13 while y arrives at 7. A tween that wrote
    // back the whole position it read at its start would undo the pushes on x.
    for (int i = 0; i < 12; ++i) {
        glm::vec3 p = body.transform().localPosition();
        p.x += 1;  // something else pushes x each frame
        body.transform().setLocalPosition(p);
        world.runFrame(kFrame);
    }
    EXPECT_EQ(body.transform().localPosition(), glm::vec3(13, 7, 3));
}

TEST(Tween, WorldAndLocalMovesUnderAMovingParent) {
    World world;
    GameObject& parent = world.createObject("parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalScale(glm::vec3(2));
    GameObject& inWorld = world.createObject("inWorld", &parent.transform());
    GameObject& inLocal = world.createObject("inLocal", &parent.transform());
    tweens().moveWorldTo(inWorld, {4, 1, 0}, 0.25f).ease(Ease::easeOutQuad);
    tweens().moveTo(inLocal, {1, 1, 0}, 0.25f).ease(Ease::easeOutQuad);
    for (int i = 0; i < 15; ++i) {
        // The parent moves before the frame runs, so the tweens see its final place in the last
        // frame. The world move has to allow for the parent anew each frame; a local target worked
        // out once at the start would end 7.5 units off in z.
        parent.transform().translate({0, 0, 0.5f}, Space::World);  // the parent drifts meanwhile
        world.runFrame(kFrame);
    }
    expectVec(inWorld.transform().position(), {4, 1, 0});
    expectVec(inLocal.transform().localPosition(), {1, 1, 0});
    // The local offset (1, 1, 0) is doubled by the parent's scale of 2.
    expectVec(inLocal.transform().position(), parent.transform().position() + glm::vec3(2, 2, 0));
}

TEST(Tween, ColourAndAlphaActOnTheFirstColorable) {
    World world;
    GameObject& image = world.createObject("image");
    Tint& tint = image.addComponent<Tint>();
    tint.value = {0, 0, 1, 0.5f};
    tweens().colorTo(image, {1, 0, 0, 1}, 0.5f);
    runFrames(world, 15);
    // Half way from (0, 0, 1, 0.5) to (1, 0, 0, 1), with alpha blended like the other channels.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(tint.value[i], (glm::vec4{0.5f, 0, 0.5f, 0.75f})[i], 1e-4f);
    runFrames(world, 15);
    EXPECT_EQ(tint.value, glm::vec4(1, 0, 0, 1));

    GameObject& text = world.createObject("text");
    Tint& label = text.addComponent<Tint>();
    label.value = {0.2f, 0.4f, 0.6f, 1};
    tweens().alphaTo(text, 0.f, 0.2f);
    runFrames(world, 6);
    // The fade must change alpha alone, on top of the current colour. Writing back the colour it
    // found at its start would return red to 0.2.
    label.value.r = 0.9f;  // another change of colour while it fades
    runFrames(world, 6);
    EXPECT_EQ(label.value, glm::vec4(0.9f, 0.4f, 0.6f, 0));
}

TEST(Tween, ColourTweenOfAnObjectWithoutColourIsDroppedAndLogged) {
    World world;
    GameObject& plain = world.createObject("plain");
    std::vector<std::string> lines;
    // The sink captures the local `lines` by reference, so it is reset before the test ends, and
    // ahead of the ASSERT that could return early.
    log::setSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    tweens().alphaTo(plain, 0.f, 0.2f);
    // Two frames are run so that a tween that stayed alive and logged again would show up as a
    // second line.
    runFrames(world, 2);
    log::setSink({});
    EXPECT_EQ(tweens().count(plain), 0u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("plain"), std::string::npos) << lines[0];
}

TEST(Tween, CompletionCallsAMemberFunctionOnce) {
    World world;
    GameObject& card = world.createObject("card");
    int calls = 0;
    Listener& listener = world.createObject("listener").addComponent<Listener>();
    listener.calls = &calls;
    // The two tweens act on different properties of one object, so both run to their end, after 9
    // and 6 frames. Running 60 frames leaves ample time for a repeated call to show.
    tweens()
        .scaleTo(card, glm::vec3(1.5f), 0.15f)
        .ease(Ease::easeOutSine)
        .onComplete(&Listener::done, listener);
    // The 7 is kept with the tween and passed to doneWith() at completion.
    tweens().moveTo(card, {0, 40, 0}, 0.1f).onComplete(&Listener::doneWith, listener, 7);
    runFrames(world, 60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(listener.lastArgument, 7);
    EXPECT_EQ(card.transform().localScale(), glm::vec3(1.5f));
}

TEST(Tween, CompletionIsSkippedWhenItsComponentWasDestroyedFirst) {
    World world;
    GameObject& card = world.createObject("card");
    int calls = 0;
    GameObject& owner = world.createObject("owner");
    Listener& listener = owner.addComponent<Listener>();
    listener.calls = &calls;
    // The move is 12 frames long and its listener goes away after 3. The completion depends on the
    // listener and the move on the card, so only the call is lost.
    Tween tween = tweens().moveTo(card, {1, 0, 0}, 0.2f).onComplete(&Listener::done, listener);
    runFrames(world, 3);
    world.destroy(owner);
    runFrames(world, 20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(card.transform().localPosition(), glm::vec3(1, 0, 0)) << "the move itself still finishes";
    EXPECT_FALSE(tween.running());
}

TEST(Tween, TweensOfADestroyedObjectAreDroppedSilently) {
    World world;
    int calls = 0;
    GameObject& gone = world.createObject("gone");
    gone.addComponent<Tint>();
    GameObject& goneAtOnce = world.createObject("goneAtOnce");
    // These cover a tween that is moving, one still in its delay, one that feeds a callback, and
    // one whose object is gone before its first frame.
    Tween move = tweens().moveTo(gone, {1, 1, 1}, 0.5f).onComplete([&] { ++calls; });
    tweens().alphaTo(gone, 0.f, 0.5f).delay(0.2f);
    tweens().value(gone, 0.f, 1.f, 0.5f, [&](float) {});
    tweens().scaleTo(goneAtOnce, glm::vec3(0), 0.5f);
    world.destroyImmediate(goneAtOnce);
    runFrames(world, 3);
    EXPECT_TRUE(move.running());
    world.destroy(gone);
    runFrames(world, 60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens().count(), 0u);
    EXPECT_FALSE(move.running());
    // `move` still refers to a tween that has ended, so chained options and stop() have to accept
    // it without effect. A null target likewise gives back a tween that is not running.
    move.delay(1).ease(Ease::punch).stop();  // options on a finished tween do nothing
    EXPECT_FALSE(tweens().moveTo(nullptr, {1, 1, 1}, 0.5f).running());
}

TEST(Tween, ANewTweenOfTheSamePropertyReplacesTheRunningOne) {
    World world;
    GameObject& card = world.createObject("card");
    int firstDone = 0, secondDone = 0, scaleDone = 0;
    tweens().moveTo(card, {10, 0, 0}, 1.f).onComplete([&] { ++firstDone; });
    tweens().scaleTo(card, glm::vec3(2), 1.f).onComplete([&] { ++scaleDone; });
    runFrames(world, 10);
    // After 10 of 60 frames x is about 1.667. The replacement takes that as its start and, after
    // one of its 30 frames, has covered 1/30 of the way back to 0.
    const float xWhenReplaced = card.transform().localPosition().x;
    tweens().moveTo(card, {0, 5, 0}, 0.5f).onComplete([&] { ++secondDone; });
    EXPECT_EQ(tweens().count(card, TweenKind::Position), 2u) << "the new one takes over when it starts";
    runFrames(world, 1);
    EXPECT_EQ(tweens().count(card, TweenKind::Position), 1u);
    EXPECT_NEAR(card.transform().localPosition().x, xWhenReplaced * (1 - 1 / 30.f), 1e-4f);
    // That makes 71 frames in all, past the 60 the first move would have needed, so firstDone
    // staying 0 shows that being replaced is not a completion.
    runFrames(world, 60);
    EXPECT_EQ(card.transform().localPosition(), glm::vec3(0, 5, 0));
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(scaleDone, 1) << "a tween of another property runs on";
    EXPECT_EQ(card.transform().localScale(), glm::vec3(2));
}

TEST(Tween, AWaitingTweenTakesOverOnlyWhenItsDelayEnds) {
    World world;
    GameObject& card = world.createObject("card");
    tweens().moveTo(card, {6, 0, 0}, 0.5f);
    // The delay is 15 frames, half of the first move, so this one starts from x = 3. The first
    // would reach 6 at frame 30 if it had its way; instead x is 1.5 there and 0 at frame 45.
    tweens().moveTo(card, TweenAxis::X, 0.f, 0.5f).delay(0.25f);
    runFrames(world, 15);  // the first still moves while the second waits
    EXPECT_NEAR(card.transform().localPosition().x, 3.f, 1e-4f);
    runFrames(world, 15);
    EXPECT_NEAR(card.transform().localPosition().x, 1.5f, 1e-4f) << "half way back from 3";
    runFrames(world, 15);
    EXPECT_EQ(card.transform().localPosition().x, 0.f);
}

TEST(Tween, OverlappingBouncesSettleOnTheRestingHeight) {
    World world;
    GameObject& wheel = world.createObject("wheel");
    GameObject& body = world.createObject("body", &wheel.transform());
    Bouncer& bouncer = wheel.addComponent<Bouncer>();
    bouncer.body = &body;
    // The rise takes 6 frames and the fall 6 more, so these hits arrive during earlier bounces
    // and, with the 2, twice in one frame. The 30 frames afterwards outlast the bounce of the last
    // hit.
    for (int hits : {1, 0, 0, 1, 2, 0, 0, 0, 1}) {
        bouncer.hitsThisFrame = hits;
        world.runFrame(kFrame);
    }
    runFrames(world, 30);
    EXPECT_EQ(body.transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(tweens().count(), 0u);
}

TEST(Tween, PingPongAndLoopRunUntilStopped) {
    World world;
    GameObject& owner = world.createObject("owner");
    float pingPong = -1, loop = -1;
    int legs = 0;
    // Both value tweens belong to one owner yet run side by side: neither replaces the other,
    // unlike two moves of one object.
    tweens()
        .value(owner, 0.f, 1.f, 0.5f, [&](float v) { pingPong = v; })
        .loop(TweenLoop::PingPong)
        .onComplete([&] { ++legs; });
    Tween looping = tweens().value(owner, 0.f, 1.f, 0.5f, [&](float v) { loop = v; }).loop(TweenLoop::Loop);
    struct Sample {
        int frame;
        float pingPong, loop;
        int legs;
    };
    int frame = 0;
    // A leg is 30 frames. PingPong turns round at each end and reports a completion there, so
    // after 60 frames it is back at 0 with 2 legs. Loop shows its end value 1 at frames 30 and 60,
    // not the 0 it restarts from.
    for (Sample s : {Sample{15, 0.5f, 0.5f, 0}, Sample{30, 1.f, 1.f, 1}, Sample{45, 0.5f, 0.5f, 1},
                     Sample{60, 0.f, 1.f, 2}, Sample{75, 0.5f, 0.5f, 2}}) {
        // Sample frames count from the start, so just the difference from the previous sample is
        // run.
        runFrames(world, s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(pingPong, s.pingPong, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(loop, s.loop, 1e-4f) << "frame " << frame;
        EXPECT_EQ(legs, s.legs) << "frame " << frame;
    }
    // A stopped tween leaves its last value standing: frame 75 is half way through a leg, hence
    // 0.5. The one tween still counted is the PingPong.
    looping.stop();
    runFrames(world, 5);
    EXPECT_NEAR(loop, 0.5f, 1e-4f);
    EXPECT_EQ(tweens().count(owner), 1u);
    tweens().stop(owner);
    EXPECT_EQ(tweens().count(owner), 0u);
}

TEST(Tween, StoppingOneKindOrAllOfAnObject) {
    World world;
    GameObject& card = world.createObject("card");
    card.addComponent<Tint>();
    tweens().moveTo(card, {1, 0, 0}, 0.5f);
    tweens().scaleTo(card, glm::vec3(3), 0.5f);
    tweens().alphaTo(card, 0.f, 0.5f);
    runFrames(world, 15);
    tweens().stop(card, TweenKind::Scale);
    // Read right after stop() and compared five frames later, so a scale tween that still took
    // another step would be caught.
    const glm::vec3 frozen = card.transform().localScale();
    runFrames(world, 5);
    EXPECT_EQ(card.transform().localScale(), frozen);
    EXPECT_EQ(tweens().count(card), 2u);
    tweens().stop(card);
    // The move has 10 of its 30 frames left here, so without the stop it would run on to x = 1
    // during the next 20.
    const glm::vec3 at = card.transform().localPosition();
    runFrames(world, 20);
    EXPECT_EQ(card.transform().localPosition(), at);
    EXPECT_EQ(tweens().count(card), 0u);
}

TEST(Tween, IgnoringTheTimeScaleAndPausingWhileInactive) {
    World world;
    GameObject& paused = world.createObject("paused");
    GameObject& realTime = world.createObject("realTime");
    GameObject& hidden = world.createObject("hidden");
    tweens().moveTo(paused, {1, 0, 0}, 0.25f);
    tweens().moveTo(realTime, {1, 0, 0}, 0.25f).ignoreTimeScale();
    tweens().moveTo(hidden, {1, 0, 0}, 0.25f);
    // Scaled time now stands still, so `paused` and `hidden` stay at 0 while the real-time tween
    // goes through its 15 frames.
    world.clock().timeScale = 0;
    runFrames(world, 15);
    EXPECT_EQ(paused.transform().localPosition().x, 0.f);
    EXPECT_EQ(realTime.transform().localPosition().x, 1.f);
    // Set back before hiding, so that from here on inactivity alone holds `hidden` in place.
    world.clock().timeScale = 1;

    // `hidden` has moved 15 frames in; hidden for 20 frames, it resumes after.
    hidden.setActive(false);
    runFrames(world, 20);
    EXPECT_EQ(hidden.transform().localPosition().x, 0.f);
    hidden.setActive(true);
    // `hidden` still needs 15 active frames: 14 leave it short of 1 and the last one lands
    // exactly.
    runFrames(world, 14);
    EXPECT_LT(hidden.transform().localPosition().x, 1.f);
    runFrames(world, 1);
    EXPECT_EQ(hidden.transform().localPosition().x, 1.f);
}
