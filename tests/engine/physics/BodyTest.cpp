/*
 * Runs small physics scenes and checks how rigid bodies, colliders and transforms affect each
 * other. A test places balls and boxes through the fixture, lets a counted number of 0.02 s steps
 * pass, then compares poses, speeds or logged contacts with values worked out by hand. Data flows
 * both ways: dynamic bodies write their pose to the transform, while kinematic bodies and outside
 * changes to transforms, shapes or parents must reach the physics. Changes made between steps take
 * effect with the steps that follow.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace {
// Runs frames until `n` more physics steps have run.
void steps(PhysicsWorld& w, long n) {
    // Counts steps and not frames: a frame of 1/60 s is shorter than a step of 0.02 s, so some
    // frames bring no step at all.
    const long until = w.world.clock().fixedStepCount + n;
    while (w.world.clock().fixedStepCount < until) w.world.runFrame(1 / 60.f);
}
}  // namespace

TEST(Body, DynamicBodyFallsUnderGravityAndWritesItsPoseBack) {
    PhysicsWorld w;
    GameObject& ball = w.ball("Ball", {2, 10, 3});
    steps(w, 50);
    // 50 steps make 1 s. The parabola gives 10 - 4.905 = 5.095. Raising the speed before each move
    // gives a fall of 9.81 * 0.0004 * 1275 = 5.003 and so about 4.997, within the 0.15 allowed.
    const float t = 50 * 0.02f;
    // Semi-implicit Euler lands a little below the exact parabola.
    EXPECT_NEAR(ball.transform().position().y, 10 - 0.5f * 9.81f * t * t, 0.15f);
    EXPECT_NEAR(ball.transform().position().x, 2, 1e-5f);
    EXPECT_NEAR(ball.transform().position().z, 3, 1e-5f);
    EXPECT_NEAR(ball.getComponent<RigidBody>()->velocity().y, -9.81f * t, 1e-3f);
}

TEST(Body, GravityIsSetForTheWorldAndSwitchedPerBody) {
    PhysicsWorld w;
    w.physics.setGravity({0, -2, 0});
    GameObject& falling = w.ball("Falling", {0, 10, 0});
    GameObject& floating = w.ball("Floating", {5, 10, 0});
    floating.getComponent<RigidBody>()->useGravity = false;
    steps(w, 50);
    EXPECT_NEAR(falling.getComponent<RigidBody>()->velocity().y, -2, 1e-3f);
    // Compared exactly, because without gravity nothing moves this ball.
    EXPECT_EQ(floating.transform().position().y, 10);
}

TEST(Body, ForceLastsOneStepAndImpulseActsAtOnce) {
    struct Case {
        ForceMode mode;
        float amount;
        float mass;
        float velocity;  // after the step, and still after the next
    };
    // Force and Acceleration work over one step of 0.02 s, the other two at once; Acceleration and
    // VelocityChange ignore the mass. An amount of 10 on mass 2 thus gives 0.1, 0.2, 5 and 10.
    const Case cases[] = {
        {ForceMode::Force, 10, 2, 10.f / 2 * 0.02f}, {ForceMode::Acceleration, 10, 2, 10.f * 0.02f},
        {ForceMode::Impulse, 10, 2, 10.f / 2},       {ForceMode::VelocityChange, 10, 2, 10.f},
        {ForceMode::Impulse, 3, 0.5f, 6.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " mass " << c.mass);
        PhysicsWorld w;
        GameObject& ball = w.ball("Ball", {0, 0, 0}, 0.5f, c.mass);
        auto* rb = ball.getComponent<RigidBody>();
        rb->useGravity = false;
        rb->addForce({c.amount, 0, 0}, c.mode);
        steps(w, 1);
        EXPECT_NEAR(rb->velocity().x, c.velocity, 1e-4f);
        steps(w, 1);
        EXPECT_NEAR(rb->velocity().x, c.velocity, 1e-4f) << "a force is not applied again";
    }
}

TEST(Body, FrozenAxesKeepTheirPositionAndRotation) {
    PhysicsWorld w;
    GameObject& ball = w.ball("Ball", {1, 5, 2});
    auto* rb = ball.getComponent<RigidBody>();
    rb->freezePosition = {false, true, true};
    rb->freezeRotation = {true, false, true};
    rb->addForce({3, 4, 5}, ForceMode::VelocityChange);
    rb->addTorque({6, 7, 8}, ForceMode::VelocityChange);
    // Half a second at speed 3 takes x from 1 to 2.5. The frozen coordinates are compared exactly,
    // since a held axis must not drift even a little.
    steps(w, 25);
    const glm::vec3 p = ball.transform().position();
    EXPECT_NEAR(p.x, 1 + 3 * 0.5f, 1e-3f) << "free axis moves";
    EXPECT_EQ(p.y, 5) << "frozen against gravity too";
    EXPECT_EQ(p.z, 2);
    EXPECT_EQ(rb->angularVelocity().x, 0);
    EXPECT_GT(std::abs(rb->angularVelocity().y), 1);
    EXPECT_EQ(rb->angularVelocity().z, 0);
}

TEST(Body, KinematicBodyFollowsItsTransformAndCanBeSetFree) {
    PhysicsWorld w;
    GameObject& pin = w.ball("Pin", {0, 3, 0});
    auto* rb = pin.getComponent<RigidBody>();
    rb->isKinematic = true;
    for (int i = 0; i < 20; ++i) {
        // 0.1 a frame is about 6 units a second. That speed must not survive when the body is set
        // free below.
        pin.transform().setPosition({0.1f * float(i), 3, 0});
        w.frames(1);
        EXPECT_EQ(pin.transform().position(), glm::vec3(0.1f * float(i), 3, 0)) << "physics leaves it alone";
    }
    // Bullet follows it too: a ray finds it where the transform put it.
    auto hit = w.physics.raycast({1.9f, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &pin);
    // The ray comes from above and meets the top of the ball: centre at 3 plus radius 0.5.
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f);

    rb->isKinematic = false;  // set free: starts at rest and falls
    // Given before any step has seen the switch to dynamic, and it still has to reach the body.
    rb->addForce({0, 0, 2}, ForceMode::VelocityChange);
    steps(w, 10);
    EXPECT_LT(pin.transform().position().y, 3);
    EXPECT_NEAR(rb->velocity().z, 2, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4f) << "no speed carried over from the kinematic motion";

    rb->isKinematic = true;  // held again where it stands
    const glm::vec3 held = pin.transform().position();
    steps(w, 10);
    EXPECT_EQ(pin.transform().position(), held);
}

TEST(Body, MovingADynamicBodysTransformTeleportsIt) {
    PhysicsWorld w;
    GameObject& ball = w.ball("Ball", {0, 10, 0});
    steps(w, 10);
    // After 10 steps the ball falls at about 2 units a second, some 0.04 a step, so 19.9 leaves
    // room for one step from the new place. Had the move been ignored, x would still be 0.
    ball.transform().setPosition({4, 20, 0});
    steps(w, 1);
    EXPECT_NEAR(ball.transform().position().x, 4, 1e-4f);
    EXPECT_GT(ball.transform().position().y, 19.9f);
}

TEST(Body, ScaleOfTheTransformAppliesToTheShape) {
    PhysicsWorld w;
    GameObject& floor = w.box("Floor", {0, 0, 0}, {1, 1, 1});
    // The scaled floor reaches from -5 to 5 along x. The ball at x = 4 would miss the unscaled
    // one, which ends at 0.5.
    floor.transform().setLocalScale({10, 1, 10});
    GameObject& ball = w.ball("Ball", {4, 3, 0});
    steps(w, 100);
    EXPECT_NEAR(ball.transform().position().y, 1, 0.02f) << "rests on the scaled floor, top at 0.5";
}

TEST(Body, GivingAPartGroupABodyTakesItsCollidersAlong) {
    PhysicsWorld w;
    w.box("Floor", {0, -5, 0}, {20, 1, 20}).addComponent<ContactLog>();
    GameObject& group = w.world.createObject("Group");
    group.transform().setPosition({0, 0, 1});
    GameObject& part = w.box("Part", {0, 0, 1}, {0.5f, 0.2f, 0.1f}, &group.transform());
    part.addComponent<ContactLog>();
    group.addComponent<ContactLog>();
    // With no body above it the part is a fixed collider. These steps let the physics take it in
    // as such, so that the body added next has to claim a collider already in use.
    steps(w, 5);
    EXPECT_EQ(part.transform().position().y, 0) << "a fixed collider stays put";

    auto& rb = group.addComponent<RigidBody>();
    rb.freezeAllRotation();
    rb.addForce({0, 2.5f, 0}, ForceMode::Impulse);
    steps(w, 100);
    // The floor's top is at -5 + 0.5, and the part rests half its height of 0.2 above that.
    EXPECT_NEAR(part.transform().position().y, -4.5f + 0.1f, 0.02f) << "the part landed on the floor";
    // One entry for a contact that lasts, not one for each step.
    ASSERT_EQ(part.getComponent<ContactLog>()->heard.size(), 1u);
    EXPECT_EQ(part.getComponent<ContactLog>()->heard[0].other, "Floor");
    ASSERT_EQ(group.getComponent<ContactLog>()->heard.size(), 1u) << "the body's object hears it too";
    // In the body's log the contact names the child collider that touched, not the floor.
    EXPECT_EQ(group.getComponent<ContactLog>()->heard[0].contact.collider.get(), &part);
}

TEST(Body, BodyWithoutCollidersStillFallsAndTouchesNothing) {
    PhysicsWorld w;
    w.box("Floor", {0, -1, 0}, {20, 1, 20});
    GameObject& group = w.world.createObject("Group");
    GameObject& part = w.box("Part", {0, 0, 0}, {0.5f, 0.2f, 0.1f}, &group.transform());
    // Removed before the first step, so the body moves a child that has no shape to collide with.
    w.world.destroyImmediate(*part.getComponent<BoxCollider>());
    group.addComponent<RigidBody>();
    // One second of falling covers about 5 units, far past the floor around y = -1.
    steps(w, 50);
    EXPECT_LT(part.transform().position().y, -3) << "fell through the floor";
    // The ray is expected to hit the floor; value() would throw if it hit nothing.
    EXPECT_FALSE(w.physics.raycast({0, 10, 0}, {0, -1, 0}).value().object.get() == &part);
}

TEST(Body, CopiesOfABodyMoveOnTheirOwn) {
    PhysicsWorld w;
    GameObject& tmpl = w.world.createTemplate("Coin");
    tmpl.addComponent<SphereCollider>(0.2f);
    auto& body = tmpl.addComponent<RigidBody>();
    body.mass = 3;
    body.useGravity = false;
    // glm::quat takes w first, so this is the identity: no turn.
    GameObject& a = w.world.instantiate(tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject& b = w.world.instantiate(tmpl, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    // The copied mass of 3 sets the speeds: 3 / 3 = 1 for a and 6 / 3 = 2 for b, which are also
    // the distances after 1 s.
    a.getComponent<RigidBody>()->addForce({3, 0, 0}, ForceMode::Impulse);
    b.getComponent<RigidBody>()->addForce({0, 6, 0}, ForceMode::Impulse);
    steps(w, 50);
    EXPECT_EQ(b.getComponent<RigidBody>()->mass, 3);
    EXPECT_NEAR(a.transform().position().x, 1, 1e-3f);
    EXPECT_NEAR(a.transform().position().y, 0, 1e-5f);
    EXPECT_NEAR(b.transform().position().x, 5, 1e-5f);
    EXPECT_NEAR(b.transform().position().y, 2, 1e-3f);
    EXPECT_EQ(w.physics.objectCount(), 2) << "the template itself is not in the world";
}

TEST(Body, FastSweptBodySlidesOverAFloorInsteadOfCatchingOnIt) {
    PhysicsWorld w;
    w.box("Floor", {0, -0.5f, 0}, {200, 1, 4});
    // The underside starts at 0.03 - 0.025 = 0.005, just above the floor's top at 0.
    GameObject& pin = w.box("Pin", {0, 0.03f, 0}, {0.6f, 0.05f, 0.05f});
    auto& rb = pin.addComponent<RigidBody>();
    rb.continuousCollision = true;
    rb.freezeAllRotation();
    steps(w, 20);  // settles onto the floor
    // This is 0.6 a step, as long as the pin itself. Without friction it would cover 30 in the 50
    // steps, so reaching 15 leaves room for braking but not for a stop.
    rb.setVelocity({30, 0, 0});
    steps(w, 50);
    EXPECT_GT(pin.transform().position().x, 15) << "friction slows it, nothing holds it";
    EXPECT_NEAR(pin.transform().position().y, 0.025f, 0.01f);
}

TEST(Body, FreezingAMovingBodyFixesThatCoordinateAndImpulsesActOnTheFreeAxes) {
    // A body flying along z at 9 units a second is frozen on one axis and
    // pushed back with an impulse of 3 along −z and 2 along x.
    struct Case {
        glm::bvec3 freeze;
        glm::vec3 velocity;  // after the push
    };
    const Case cases[] = {
        {{false, false, true}, {2, 0, 0}},  // z held: the flight stops, the push back too
        {{false, true, false}, {2, 0, 6}},  // y held: z slows from 9 to 6
        {{true, false, false}, {0, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "freeze " << c.freeze.x << c.freeze.y << c.freeze.z);
        PhysicsWorld w;
        GameObject& pin = w.ball("Pin", {0, 0, 0}, 0.1f);
        auto* rb = pin.getComponent<RigidBody>();
        rb->useGravity = false;
        // The ball's default mass turns an impulse of 9 into a speed of 9, so the later impulses
        // can be read as changes of speed too.
        rb->addForce({0, 0, 9}, ForceMode::Impulse);
        steps(w, 5);
        // Read just before the freeze and compared exactly below: the axis must hold the place it
        // had at that moment.
        const glm::vec3 at = pin.transform().position();
        // Freeze and push fall between the same two steps. With z held, neither the old speed of 9
        // nor the push of -3 may remain, so z ends at 0 and not at 6.
        rb->freezePosition = c.freeze;
        rb->addForce({2, 0, -3}, ForceMode::Impulse);
        steps(w, 25);
        EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(rb->velocity().z, c.velocity.z, 1e-4f);
        const glm::vec3 p = pin.transform().position();
        for (int axis = 0; axis < 3; ++axis) {
            if (c.freeze[axis]) {
                EXPECT_EQ(p[axis], at[axis]) << "axis " << axis << " stays where it was";
            }
        }
    }
}

// Changes made once the scene has been stepping for a while, with no body or
// collider enabled or disabled, still reach the physics.
TEST(Body, LaterChangesToShapesAndParentsTakeEffect) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; what they change
        // comes in as parameters.
        void (*change)(PhysicsWorld&, GameObject& floor, GameObject& holder);
        float restingY;  // of the ball's centre
    };
    const Case cases[] = {
        {"the floor grows thicker", [](PhysicsWorld&, GameObject& floor,
                                       GameObject&) { floor.getComponent<BoxCollider>()->size = {20, 3, 20}; },
         1.5f + 0.5f},
        {"the floor is scaled", [](PhysicsWorld&, GameObject& floor,
                                   GameObject&) { floor.transform().setLocalScale({1, 3, 1}); },
         1.5f + 0.5f},
        {"the floor moves under a raised parent",
         [](PhysicsWorld&, GameObject& floor, GameObject& holder) {
             // With false the floor keeps its local position of zero, so it rises to the holder's
             // y = 2 and its top to 2.5.
             floor.transform().setParent(&holder.transform(), false);
         },
         2 + 0.5f + 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorld w;
        GameObject& floor = w.box("Floor", {0, 0, 0}, {20, 1, 20});
        GameObject& holder = w.world.createObject("Holder");
        holder.transform().setPosition({0, 2, 0});
        GameObject& ball = w.ball("Ball", {0, 6, 0});
        // The ball has fallen only about 0.2 from y = 6 by now, so the floor changes well before
        // it lands.
        steps(w, 10);
        c.change(w, floor, holder);
        steps(w, 150);
        EXPECT_NEAR(ball.transform().position().y, c.restingY, 0.05f);
    }
}

TEST(Body, ColliderReParentedUnderABodyMovesWithIt) {
    PhysicsWorld w;
    w.box("Floor", {0, -5, 0}, {20, 1, 20});
    GameObject& group = w.world.createObject("Group");
    auto& rb = group.addComponent<RigidBody>();
    rb.freezeAllRotation();
    GameObject& part = w.box("Part", {0, 0, 0}, {0.5f, 0.2f, 0.1f});
    // Holds the body at its place while the part is still separate; a dynamic body would fall away
    // during these steps.
    rb.isKinematic = true;
    steps(w, 5);
    // The part keeps its world placement and no collider or body is added, so the physics has to
    // notice the new parent by itself.
    part.transform().setParent(&group.transform(), true);
    rb.isKinematic = false;
    steps(w, 100);
    EXPECT_NEAR(part.transform().position().y, -4.5f + 0.1f, 0.02f) << "the part fell with the body onto the floor";
}
