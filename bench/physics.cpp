// One physics step of a busy wheel: 16 parts turning, three stuck pins in
// each, 12 obstacles circling the other way and a pin thrown at it again and
// again. Reports the time of one physics step (50 run each game second).

#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Builds a fixed scene of 77 colliders: 16 parts, 48 pins, 12 obstacles and the thrown box. Only
// the loop below is timed, so the setup costs nothing in the result.
void BM_PhysicsStep(benchmark::State& state) {
    pw::World world;
    auto& physics = world.addSystem(std::make_unique<pw::PhysicsSystem>());
    pw::GameObject& wheel = world.createObject("Wheel");
    for (int i = 0; i < 16; ++i) {
        const float a = glm::radians(22.5f * float(i));
        pw::GameObject& part = world.createObject("Part", &wheel.transform());
        // Parts stand 22.5 degrees apart on a circle of radius 1, each yawed by its own angle;
        // part 4 is at 90 degrees, so at (1, 0, 0). The pins are its children and turn with it.
        part.transform().setLocalPosition({std::sin(a), 0, std::cos(a)});
        part.transform().setLocalEulerAngles({0, glm::degrees(a), 0});
        part.addComponent<pw::BoxCollider>(glm::vec3(0.4f, 0.3f, 0.1f));
        for (int k = 0; k < 3; ++k) {
            pw::GameObject& pin = world.createObject("pin", &part.transform());
            pin.transform().setLocalPosition({-0.1f + 0.1f * float(k), 0, 0.35f});
            pin.addComponent<pw::BoxCollider>(glm::vec3(0.05f, 0.05f, 0.6f));
        }
    }
    pw::GameObject& obstacles = world.createObject("Obstacles");
    for (int i = 0; i < 12; ++i) {
        pw::GameObject& o = world.createObject("Obstacle", &obstacles.transform());
        // The angle is in radians: 12 steps of 0.5 reach 5.5 of about 6.28, so the ring at radius
        // 2 has one wider gap.
        o.transform().setLocalPosition({2 * std::sin(0.5f * float(i)), 0, 2 * std::cos(0.5f * float(i))});
        o.addComponent<pw::SphereCollider>(0.1f);
    }
    pw::GameObject& thrown = world.createObject("Thrown");
    thrown.addComponent<pw::BoxCollider>(glm::vec3(0.05f, 0.05f, 0.6f));
    auto& body = thrown.addComponent<pw::RigidBody>();
    body.useGravity = false;
    // At 60 units a second a 0.02 s step covers 1.2 units, enough to jump past a thin box if only
    // end positions were tested.
    body.continuousCollision = true;
    long step = 0;
    for (auto _ : state) {
        wheel.transform().rotate({0, 8, 0});
        obstacles.transform().rotate({0, -4, 0});
        // True on steps 0, 25, 50 and so on, so the first pass already throws. Position, rotation
        // and velocity are all reset, since a hit may have changed each of them.
        if (step++ % 25 == 0) {
            thrown.transform().setPosition({0.05f, 0, -4});
            thrown.transform().setRotation(glm::quat(1, 0, 0, 0));
            body.setVelocity({0, 0, 60});
        }
        // Steps the physics system directly instead of running a world frame, which keeps other
        // per-frame work out of the time.
        physics.fixedStep(0.02f);
    }
    state.counters["bullet_objects"] = physics.objectCount();
}
BENCHMARK(BM_PhysicsStep);

}  // namespace

BENCHMARK_MAIN();
