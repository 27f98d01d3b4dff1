/*
 * Tests particle emission, ageing, gravity and spread by stepping a World by hand; there is no
 * window or renderer. The fixture sets up an emitter on a template and instantiates it, which
 * fires the first burst, and the tests then run fixed steps of 0.02 s and inspect the live
 * particles. The expected bounds follow from the values set in makeEmitter.
 */
#include "engine/object/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/time/Random.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

struct ParticleFixture : ::testing::Test {
    World world;
    // Going through a template lets the fields be set before the burst: the copy emits its 30
    // particles with these values as it is instantiated. A component added to a live object bursts
    // at once with its defaults.
    GameObject& makeEmitter(uint32_t seed = 7) {
        GameObject& o = world.createTemplate("Hit");
        ParticleEmitter& e = o.addComponent<ParticleEmitter>();
        e.burstCount = 30;
        e.lifetimeMin = 0.4f;
        e.lifetimeMax = 0.8f;
        e.speedMin = 2;
        e.speedMax = 3;
        e.startSize = 0.5f;
        e.endSize = 0.1f;
        e.startColor = {1, 0, 0, 1};
        e.endColor = {1, 1, 0, 0};
        e.seed = seed;
        return world.instantiate(o);
    }
};

TEST_F(ParticleFixture, BurstOnEnableThenDieAfterTheirLifetime) {
    ParticleEmitter& e = *makeEmitter().getComponent<ParticleEmitter>();
    EXPECT_EQ(e.aliveCount(), 30);
    e.burst(5);
    EXPECT_EQ(e.aliveCount(), 35);
    float oldest = 0;
    for (const Particle& p : e.particles()) {
        EXPECT_GE(p.lifetime, 0.4f);
        EXPECT_LE(p.lifetime, 0.8f);
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.f - 1e-4f);
        EXPECT_LE(speed, 3.f + 1e-4f);
        oldest = std::max(oldest, p.lifetime);
    }
    for (int i = 0; i < 15; ++i) world.runFrame(0.02f);  // 0.3 s: nobody has died yet
    EXPECT_EQ(e.aliveCount(), 35);
    const Particle& p = e.particles().front();
    EXPECT_NEAR(e.sizeAt(p), 0.5f + (0.1f - 0.5f) * p.t(), 1e-5f);
    EXPECT_LT(e.colorAt(p).a, 1.f);
    while (world.clock().time < 0.81) world.runFrame(0.02f);
    EXPECT_EQ(e.aliveCount(), 0);
}

// Ten steps of 0.02 s at -10 change the vertical speed by -2, so even a particle launched straight
// up at 3 is down to 1. The emitters of earlier calls stay in the same world, so equal results
// also show that an emitter's random numbers do not depend on the others.
TEST_F(ParticleFixture, FallWithGravityAndRepeatUnderASeed) {
    auto positions = [&](uint32_t seed) {
        ParticleEmitter& e = *makeEmitter(seed).getComponent<ParticleEmitter>();
        e.gravity = {0, -10, 0};
        for (int i = 0; i < 10; ++i) world.runFrame(0.02f);
        std::vector<glm::vec3> out;
        for (const Particle& p : e.particles()) {
            EXPECT_LT(p.velocity.y, 3.f - 10 * 0.2f + 1e-3f) << "gravity pulled every particle down";
            out.push_back(p.position);
        }
        return out;
    };
    EXPECT_EQ(positions(11), positions(11));
    EXPECT_NE(positions(11), positions(12));
}

TEST_F(ParticleFixture, ConeSpreadKeepsDirectionsNearForward) {
    GameObject& o = world.createObject("Aura");
    ParticleEmitter& e = o.addComponent<ParticleEmitter>();
    e.clear();  // drop the burst it made when added
    // The spread is measured from the forward axis, so the dot product with +z stays above cos
    // 10°, about 0.985.
    e.spreadDegrees = 10;
    e.maxParticles = 50;
    e.burst(80);
    EXPECT_EQ(e.aliveCount(), 50) << "capped at maxParticles";
    for (const Particle& p : e.particles())
        EXPECT_GT(glm::dot(glm::normalize(p.velocity), glm::vec3(0, 0, 1)), std::cos(glm::radians(10.f)) - 1e-4f);
}

}  // namespace
}  // namespace pw
