/*
 * Checks two separate parts of the physics system: planar bodies, which move in a plane of their
 * own under their own gravity, and raycasts against the 3D colliders. The planar test pushes two
 * coins out of their plane and lets them fall past a 3D floor; the raycast test reads hits
 * straight after building the scene, without running a frame.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace {
GameObject& coin(PhysicsWorld& w, const std::string& name, glm::vec3 at) {
    GameObject& c = w.ball(name, at, 10.f);
    c.getComponent<RigidBody>()->planar = true;
    c.addComponent<ContactLog>();
    return c;
}
}  // namespace

TEST(Planar, BodiesStayInTheirPlaneAndNeverMeetThe3DWorld) {
    PhysicsWorld w;
    w.physics.setPlanarGravity({0, -500, 0});  // screen units: pixels
    auto& floorLog = w.box("Floor", {0, -50, 0}, {1000, 20, 1000}).addComponent<ContactLog>();
    GameObject& a = coin(w, "CoinA", {0, 0, 0});
    GameObject& b = coin(w, "CoinB", {5, 100, 0});
    auto* ra = a.getComponent<RigidBody>();
    // The z push of 30 and the x and y torques must have no effect, which the checks after the
    // fall confirm.
    ra->addForce({2, 300, 30}, ForceMode::Impulse);  // up into the other coin
    ra->addTorque({4, 4, 4}, ForceMode::Impulse);
    EXPECT_EQ(w.physics.planarObjectCount(), 0) << "bodies join at the next step";
    w.frames(2);
    EXPECT_EQ(w.physics.planarObjectCount(), 2);
    EXPECT_EQ(w.physics.objectCount(), 1) << "only the floor in the 3D world";
    w.frames(90);
    for (GameObject* c : {&a, &b}) {
        EXPECT_EQ(c->transform().position().z, 0) << c->name();
        const glm::vec3 e = c->transform().eulerAngles();
        EXPECT_NEAR(std::sin(glm::radians(e.x)), 0, 1e-4f) << "turns about z only";
        EXPECT_NEAR(std::sin(glm::radians(e.y)), 0, 1e-4f);
        // The floor fills y -60 to -40, so a centre below -60 is past its underside.
        EXPECT_LT(c->transform().position().y, -60) << "fell through the 3D floor";
    }
    EXPECT_TRUE(floorLog.heard.empty());
    // The two coins meet each other on the way down.
    ASSERT_FALSE(b.getComponent<ContactLog>()->heard.empty());
    EXPECT_EQ(b.getComponent<ContactLog>()->heard[0].other, "CoinA");
}

TEST(Raycast, FindsTheNearestColliderAndItsPoint) {
    PhysicsWorld w;
    w.box("Far", {0, 0, 10}, {2, 2, 2});
    GameObject& group = w.world.createObject("Group");
    group.addComponent<RigidBody>().useGravity = false;
    w.box("Near", {0.5f, 0, 5}, {2, 2, 2}, &group.transform());
    w.box("Other", {3, 0, 5}, {1, 1, 1}, &group.transform());
    // Near begins at z 4 and covers x 0; Far begins at z 9 behind it, and Other starts at x 2.5,
    // clear of the ray.
    auto hit = w.physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Near") << "the collider's object inside a compound";
    EXPECT_NEAR(hit->point.z, 4, 1e-3f);
    EXPECT_NEAR(hit->distance, 4, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    EXPECT_FALSE(w.physics.raycast({0, 0, 0}, {0, 0, 1}, 3.9f)) << "beyond its reach";
    EXPECT_FALSE(w.physics.raycast({0, 0, 0}, {0, 1, 0}));
}
