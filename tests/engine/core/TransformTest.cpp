/*
 * Checks how Euler angles become rotations and back, and how position, turn and scale pass down a
 * parent chain. Expected values are worked out by hand and compared within a tolerance, since
 * quaternions and matrices round. The hierarchy tests build a small World and change its objects
 * step by step, so later expectations rest on the changes made earlier in the same test.
 */
#include "engine/object/World.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace pw;

namespace {
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    // A turn of 90 about y carries forward (+z) to right (+x); about x it
    // carries forward down to -y; about z it carries right up to +y.
    struct Case {
        glm::vec3 euler, in, out;
    } cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // z first, then x, then y: right → up (z) → forward (x 90 takes up to +z) → right (y 90).
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        {{0, 0, 90}, {0, 0, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases) expectNear(eulerToQuat(c.euler) * c.in, c.out);
}

TEST(Transform, EulerRoundTripsIntoZeroTo360) {
    // The x angles stay within 90 degrees of zero (350 counts as -10). Past that, another triple
    // describes the same turn, so the numbers need not come back as they went in.
    const glm::vec3 angles[] = {{10, 20, 30}, {0, 270, 0}, {350, 10, 200}, {45, 0, 315}};
    for (glm::vec3 a : angles) expectNear(quatToEuler(eulerToQuat(a)), a, 1e-2f);
    expectNear(quatToEuler(eulerToQuat({0, -90, 0})), {0, 270, 0}, 1e-2f);
}

TEST(Transform, LocalAndWorldConversionsFollowTheParentChain) {
    World world;
    GameObject& wheel = world.createObject("wheel");
    wheel.transform().setLocalPosition({0, 0, 5});
    wheel.transform().setLocalEulerAngles({0, 90, 0});
    wheel.transform().setLocalScale(glm::vec3(2));
    GameObject& part = world.createObject("part", &wheel.transform());
    part.transform().setLocalPosition({0, 0, 1});
    // Scale, then turn, then offset: (0,0,1) doubles to (0,0,2), the turn about y makes it
    // (2,0,0), and the wheel's position adds 5 on z.
    expectNear(part.transform().position(), {2, 0, 5});
    expectNear(part.transform().forward(), {1, 0, 0});
    expectNear(wheel.transform().inverseTransformPoint({2, 0, 5}), {0, 0, 1});
    // Turning the parent moves the child (the cached matrix is refreshed).
    wheel.transform().rotate({0, 90, 0});
    expectNear(part.transform().position(), {0, 0, 3});
    // The wheel now stands at 180 about y: the world offset (0,0,2) turns back to (0,0,-2) and
    // halves to -1.
    part.transform().setPosition({0, 0, 7});
    expectNear(part.transform().localPosition(), {0, 0, -1});
    // Its own turn and scale after the parent's, and a copy of it.
    part.transform().setLocalEulerAngles({0, 90, 0});
    part.transform().setLocalScale(glm::vec3(3));
    // From the inside out: (0,0,1) scales and turns to (3,0,0), the part's offset makes it
    // (3,0,-1), the wheel doubles it to (6,0,-2), turns it to (-6,0,2) and adds 5 on z.
    expectNear(part.transform().transformPoint({0, 0, 1}), {-6, 0, 7});
    GameObject& copy = world.instantiate(part, &wheel.transform());
    expectNear(copy.transform().transformPoint({0, 0, 1}), {-6, 0, 7});
    wheel.transform().rotate({0, 90, 0});
    expectNear(copy.transform().transformPoint({0, 0, 1}), {2, 0, 11});
}

TEST(Transform, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
    World world;
    GameObject& a = world.createObject("a");
    a.transform().setLocalPosition({1, 2, 3});
    a.transform().setLocalEulerAngles({0, 0, 45});
    GameObject& b = world.createObject("b");
    b.transform().setLocalPosition({5, 0, 0});
    b.transform().setLocalEulerAngles({0, 30, 0});
    const glm::vec3 worldPos = a.transform().position();
    // The up vector is taken because a's turn about z leaves its forward on +z.
    const glm::vec3 worldFwd = a.transform().up();
    a.transform().setParent(&b.transform());
    expectNear(a.transform().position(), worldPos);
    expectNear(a.transform().up(), worldFwd);
    // With false the local values stay as they are, here measured from b, so the object jumps in
    // the world.
    a.transform().setParent(nullptr, false);
    EXPECT_NE(a.transform().position(), worldPos);
    a.transform().setParent(&b.transform(), false);
    a.transform().setParent(&a.transform());  // a cycle is refused
    EXPECT_EQ(a.transform().parent(), &b.transform());
}

TEST(Transform, SiblingOrderCanBeChanged) {
    World world;
    GameObject& p = world.createObject("p");
    GameObject& x = world.createObject("x", &p.transform());
    GameObject& y = world.createObject("y", &p.transform());
    GameObject& z = world.createObject("z", &p.transform());
    EXPECT_EQ(z.transform().siblingIndex(), 2);
    // From x, y, z the two moves give z, x, y and then z, y, x.
    z.transform().setAsFirstSibling();
    x.transform().setAsLastSibling();
    EXPECT_EQ(p.transform().child(0), &z.transform());
    EXPECT_EQ(p.transform().child(1), &y.transform());
    EXPECT_EQ(p.transform().child(2), &x.transform());
    // An index past the end is clamped to the last place.
    y.transform().setSiblingIndex(99);
    EXPECT_EQ(y.transform().siblingIndex(), 2);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    World world;
    GameObject& cam = world.createObject("cam");
    cam.transform().setPosition({0, 10, -2});
    cam.transform().lookAt({0, 0, 0});
    expectNear(cam.transform().forward(), glm::normalize(glm::vec3(0, -10, 2)));
    // Forward alone would also fit a camera rolled upside down.
    EXPECT_GT(cam.transform().up().y, 0.f);
}
