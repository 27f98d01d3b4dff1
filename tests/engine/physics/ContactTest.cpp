/*
 * Runs small scenes frame by frame and checks which contacts are reported, to whom, how often and
 * in what order. A typical test builds boxes and balls in a PhysicsWorld, hangs listening
 * components on them, advances the frames, then reads what the listeners stored. A listener has to
 * be added before the frames that bring the touch. Contact vectors are told from the listener's
 * side: the normal points towards it, and the relative velocity is its own minus the other's. Two
 * listeners defined here go further: one removes colliders from inside a report, the other gathers
 * the reports of a whole scene in one list so that two runs can be compared.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pw;
using namespace pw::test;

TEST(Contact, PairIsReportedOnceWhileTouchingAndAgainAfterSeparating) {
    PhysicsWorld w;
    GameObject& floor = w.box("Floor", {0, 0, 0}, {10, 1, 10});
    auto& floorLog = floor.addComponent<ContactLog>();
    GameObject& ball = w.ball("Ball", {0, 3, 0});
    auto& ballLog = ball.addComponent<ContactLog>();
    w.frames(120);  // falls, bounces a little, rests
    // Asserted rather than expected, because the lines below index heard[0].
    ASSERT_EQ(ballLog.heard.size(), 1u);
    ASSERT_EQ(floorLog.heard.size(), 1u);
    const Contact& c = ballLog.heard[0].contact;
    EXPECT_EQ(c.other.get(), &floor);
    EXPECT_EQ(c.otherBody.get(), &floor);
    EXPECT_EQ(c.collider.get(), &ball);
    // The floor is 1 high and centred on y 0, so its top face is at 0.5.
    EXPECT_NEAR(c.point.y, 0.5f, 0.05f) << "within the step's overlap";
    EXPECT_NEAR(c.normal.y, 1, 1e-3f) << "pushes the ball up";
    EXPECT_LT(c.relativeVelocity.y, -5) << "the ball came down";
    EXPECT_EQ(floorLog.heard[0].contact.other.get(), &ball);
    // The same touch heard from the other side has its normal turned round.
    EXPECT_NEAR(floorLog.heard[0].contact.normal.y, -1, 1e-3f);
    EXPECT_EQ(ballLog.heard[0].frame, floorLog.heard[0].frame);

    ball.transform().setPosition({0, 3, 0});  // lifted clear: the next landing is a new contact
    w.frames(120);
    // The log keeps adding up over the whole test, so 2 means one report for each landing and none
    // for the frames spent resting.
    EXPECT_EQ(ballLog.heard.size(), 2u);
    EXPECT_EQ(floorLog.heard.size(), 2u);
}

TEST(Contact, RemovedColliderReportsNothing) {
    const std::pair<const char*, std::function<void(World&, Collider&)>> removals[] = {
        {"destroyed at the end of the frame", [](World& w, Collider& c) { w.destroy(c); }},
        {"destroyed at once", [](World& w, Collider& c) { w.destroyImmediate(c); }},
        {"disabled", [](World&, Collider& c) { c.setEnabled(false); }},
        {"object deactivated", [](World&, Collider& c) { c.gameObject().setActive(false); }},
    };
    // Each way of removal gets a world of its own, since the floor is spent by the one before.
    for (auto& [how, remove] : removals) {
        SCOPED_TRACE(how);
        PhysicsWorld w;
        GameObject& floor = w.box("Floor", {0, 0, 0}, {10, 1, 10});
        auto& floorLog = floor.addComponent<ContactLog>();
        GameObject& ball = w.ball("Ball", {0, 3, 0});
        auto& ballLog = ball.addComponent<ContactLog>();
        // The ball is still in the air after these frames, so the collider goes before any touch.
        w.frames(10);
        remove(w.world, *floor.getComponent<BoxCollider>());
        // Also gives the end-of-frame destruction a frame in which to take effect.
        w.frames(60);
        EXPECT_TRUE(ballLog.heard.empty());
        EXPECT_TRUE(floorLog.heard.empty());
        // The floor's underside is at -0.5, so below -1 the ball has left it behind and is not
        // resting on it.
        EXPECT_LT(ball.transform().position().y, -1) << "fell through";
    }
}

namespace {
// Takes away the colliders of whatever else it touches, as a pin that fails
// takes its own colliders away in its first contact.
class ColliderRemover : public Behaviour<ColliderRemover> {
  public:
    // Removes at once, because a removal put off to the end of the frame would come after the
    // step's remaining reports. Every object in the list except the one touched must still have
    // its BoxCollider, as the result of the look-up is dereferenced unchecked.
    void onContact(const Contact& c) override {
        for (GameObject* o : others)
            if (o != c.other.get()) World::current().destroyImmediate(*o->getComponent<BoxCollider>());
    }
    // Borrowed pointers, set by the test; the objects have to outlive the contact.
    std::vector<GameObject*> others;
};
}  // namespace

TEST(Contact, ColliderRemovedByAnEarlierReportOfTheSameStepReportsNothing) {
    PhysicsWorld w;
    // Two floors side by side: the wide box lands on both in the same step.
    GameObject& left = w.box("Left", {-1, 0, 0}, {2, 1, 2});
    GameObject& right = w.box("Right", {1, 0, 0}, {2, 1, 2});
    auto& leftLog = left.addComponent<ContactLog>();
    auto& rightLog = right.addComponent<ContactLog>();
    GameObject& plank = w.world.createObject("Plank");
    plank.transform().setPosition({0, 2, 0});
    // Spans x from -1.5 to 1.5 and falls level, over Left (-2 to 0) and Right (0 to 2) alike.
    plank.addComponent<BoxCollider>(glm::vec3(3, 0.2f, 1));
    plank.addComponent<RigidBody>();
    plank.addComponent<ColliderRemover>().others = {&left, &right};
    auto& plankLog = plank.addComponent<ContactLog>();
    w.frames(90);
    ASSERT_EQ(plankLog.heard.size(), 1u);
    EXPECT_EQ(plankLog.heard[0].other, "Left") << "enabled first, reported first";
    EXPECT_EQ(leftLog.heard.size(), 1u);
    // The touch with Right belonged to the same step, but its collider was gone by its turn, so
    // neither side hears of it.
    EXPECT_TRUE(rightLog.heard.empty());
}

TEST(Contact, CompoundBodyReportsTheChildColliderToItAndToTheBody) {
    PhysicsWorld w;
    // Spans x from -1.5 to -0.5, which puts it under the left foot and leaves the right foot over
    // nothing.
    GameObject& ledge = w.box("Ledge", {-1, 0, 0}, {1, 1, 1});
    GameObject& body = w.world.createObject("Body");
    body.transform().setPosition({0, 2, 0});
    auto& rb = body.addComponent<RigidBody>();
    // Held up under one foot alone, the body would otherwise tip over.
    rb.freezeAllRotation();
    auto& bodyLog = body.addComponent<ContactLog>();
    GameObject& leftFoot = w.box("LeftFoot", {-1, 2, 0}, {0.4f, 0.4f, 0.4f}, &body.transform());
    GameObject& rightFoot = w.box("RightFoot", {1, 2, 0}, {0.4f, 0.4f, 0.4f}, &body.transform());
    auto& leftLog = leftFoot.addComponent<ContactLog>();
    auto& rightLog = rightFoot.addComponent<ContactLog>();
    auto& ledgeLog = ledge.addComponent<ContactLog>();
    w.frames(60);
    ASSERT_EQ(leftLog.heard.size(), 1u);
    EXPECT_TRUE(rightLog.heard.empty());
    ASSERT_EQ(bodyLog.heard.size(), 1u);
    // The body has no collider of its own, so its report names the child that was struck.
    EXPECT_EQ(bodyLog.heard[0].contact.collider.get(), &leftFoot);
    EXPECT_EQ(bodyLog.heard[0].other, "Ledge");
    ASSERT_EQ(ledgeLog.heard.size(), 1u);
    EXPECT_EQ(ledgeLog.heard[0].contact.other.get(), &leftFoot) << "the struck collider's own object";
    EXPECT_EQ(ledgeLog.heard[0].contact.otherBody.get(), &body);
    // These bounds are the ledge's own edges in x.
    EXPECT_GT(ledgeLog.heard[0].contact.point.x, -1.5f);
    EXPECT_LT(ledgeLog.heard[0].contact.point.x, -0.5f);
}

TEST(Contact, KinematicBodyPushesDynamicOnesAndIgnoresFixedColliders) {
    PhysicsWorld w;
    // Without gravity the ball waits at x 4, and the paddle is all that moves until it arrives.
    w.physics.setGravity({0, 0, 0});
    GameObject& wall = w.box("Wall", {2, 0, 0}, {0.2f, 3, 3});
    auto& wallLog = wall.addComponent<ContactLog>();
    GameObject& paddle = w.box("Paddle", {0, 0, 0}, {0.5f, 1, 1});
    paddle.addComponent<RigidBody>().isKinematic = true;
    auto& paddleLog = paddle.addComponent<ContactLog>();
    GameObject& ball = w.ball("Ball", {4, 0, 0}, 0.3f);
    auto& ballLog = ball.addComponent<ContactLog>();
    for (int i = 0; i < 60; ++i) {
        // Ends at x 5.9. The paddle's front is 0.25 ahead of its centre, so it meets the wall's
        // face at 1.9 when x is about 1.65, and the ball's near side at 3.7 when x is about 3.45.
        paddle.transform().setPosition({0.1f * float(i), 0, 0});  // 6 units per second
        w.frames(1);
    }
    EXPECT_TRUE(wallLog.heard.empty()) << "a kinematic body passes fixed colliders";
    ASSERT_EQ(ballLog.heard.size(), 1u);
    EXPECT_EQ(ballLog.heard[0].other, "Paddle");
    // The ball is at rest when struck, so its own velocity minus the paddle's is about 0 - 6.
    EXPECT_LT(ballLog.heard[0].contact.relativeVelocity.x, -3) << "the paddle came at it";
    EXPECT_EQ(paddleLog.heard.size(), 1u);
    EXPECT_GT(ball.getComponent<RigidBody>()->velocity().x, 4);
}

// A collider keeps its speed up whether or not anything else moves under the
// physics, so that a ball appearing right in its way is struck at that
// speed, and a kinematic body's velocity reads the same either way.
TEST(Contact, MovingCollidersKeepTheirSpeedUntilABallMeetsThem) {
    struct Case {
        const char* name;
        bool kinematicBody;  // false: a collider without a body
        bool ballElsewhere;  // a ball drifting far away meanwhile
    };
    for (const Case& c : {Case{"collider alone", false, false}, Case{"kinematic body", true, false},
                          Case{"collider, a ball elsewhere", false, true},
                          Case{"kinematic body, a ball elsewhere", true, true}}) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        w.physics.setGravity({0, 0, 0});
        GameObject& paddle = w.box("Paddle", {0, 0, 0}, {0.5f, 1, 1});
        if (c.kinematicBody) paddle.addComponent<RigidBody>().isKinematic = true;
        if (c.ballElsewhere) w.ball("Far", {0, 50, 0}, 0.3f).getComponent<RigidBody>()->setVelocity({0, 1, 0});
        const float perStep = 0.12f;  // 6 units per second, one step a frame
        float x = 0;
        for (int i = 0; i < 30; ++i) {
            x += perStep;
            paddle.transform().setPosition({x, 0, 0});
            // Runs the frame at 0.02 s directly, so each move of 0.12 falls in one physics step
            // and reads as 0.12 / 0.02 = 6 units per second.
            w.world.runFrame(0.02f);
        }
        // The other cases have no RigidBody to ask.
        if (c.kinematicBody) {
            EXPECT_NEAR(paddle.getComponent<RigidBody>()->velocity().x, 6, 0.01f);
        }
        // Just within reach of the paddle's next move.
        GameObject& ball = w.ball("Ball", {x + perStep + 0.25f + 0.29f, 0, 0}, 0.3f);
        auto& ballLog = ball.addComponent<ContactLog>();
        // After 30 moves x is 3.6 and the ball's centre is at 4.26, its near side at 3.96. This
        // move takes the paddle's front from 3.85 to 3.97, so the two overlap by 0.01 in this very
        // step.
        x += perStep;
        paddle.transform().setPosition({x, 0, 0});
        w.world.runFrame(0.02f);
        ASSERT_EQ(ballLog.heard.size(), 1u);
        EXPECT_NEAR(ballLog.heard[0].contact.relativeVelocity.x, -6, 0.01f) << "struck at the paddle's speed";
    }
}

namespace {
struct Heard {
    long frame;
    // Names rather than pointers, since the two runs compared have different objects and the
    // entries outlive their world.
    std::string self, other;
    glm::vec3 point;
    // Compares the point's floats exactly, so the smallest drift between two runs counts as a
    // difference.
    bool operator==(const Heard&) const = default;
};

// Everybody writes what they hear into one shared list.
class SharedLog : public Behaviour<SharedLog> {
  public:
    // Has to be set before the first contact, as onContact writes through it unchecked.
    std::vector<Heard>* out = nullptr;
    void onContact(const Contact& c) override {
        // Both objects of a pair carry this component, so one touch adds two entries and their
        // order is compared as well.
        out->push_back({World::current().clock().frameCount, gameObject().name(), c.other->name(), c.point});
    }
};

std::vector<Heard> busyScene() {
    // Declared before the world so that it is destroyed after it: the components in that world
    // point here.
    std::vector<Heard> heard;
    PhysicsWorld w;
    w.box("Floor", {0, 0, 0}, {20, 1, 20}).addComponent<SharedLog>().out = &heard;
    // Starting heights go from 2 to 13, one apart, with small sideways shifts, so the bodies come
    // down one after another and pile up off centre.
    for (int i = 0; i < 12; ++i) {
        GameObject& b = i % 3 == 0 ? w.ball("Ball" + std::to_string(i),
                                            {0.3f * float(i % 4), 2 + float(i), 0.2f * float(i % 3)})
                                   : w.box("Box" + std::to_string(i), {0.25f * float(i % 5), 2 + float(i), 0},
                                           {0.5f, 0.3f, 0.7f});
        // Balls already come with a body, so this concerns the boxes: their mass runs from 0.6 for
        // Box1 to 1.6 for Box11.
        if (!b.getComponent<RigidBody>()) b.addComponent<RigidBody>().mass = 0.5f + 0.1f * float(i);
        b.transform().setEulerAngles({float(i) * 13, float(i) * 29, 0});
        b.addComponent<SharedLog>().out = &heard;
    }
    GameObject& pin = w.box("Pin", {0, 1.5f, -6}, {0.05f, 0.05f, 0.6f});
    auto& rb = pin.addComponent<RigidBody>();
    // The pin is thin and shot fast, so plain steps could carry it past a body without a touch.
    rb.continuousCollision = true;
    // Keeps the pin hovering at its launch height while the others fall during the first 30
    // frames.
    rb.useGravity = false;
    pin.addComponent<SharedLog>().out = &heard;
    w.frames(30);
    // Shoots the pin along +z, from z -6 towards the pile around z 0.
    rb.addForce({0, 0, 60}, ForceMode::Impulse);
    w.frames(150);
    return heard;
}
}  // namespace

TEST(Contact, SameSceneGivesTheSameContactsInTheSameOrder) {
    const std::vector<Heard> first = busyScene();
    const std::vector<Heard> second = busyScene();
    // Two empty lists would be equal too, so the scene must first prove busy.
    EXPECT_GT(first.size(), 20u);
    // Stops here on a mismatch, because the loop indexes both lists by the length of the first.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i], second[i]) << first[i].self << " / " << first[i].other;
    }
}
