/*
 * Simulates a cone-shaped particle effect on the CPU and registers it for drawing. Enabling adds
 * the emitter to the renderer, if there is one, and may fire a first burst; each update then ages,
 * moves and removes particles before adding new ones through burst(). Every random draw comes from
 * the one generator that awake() seeds.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace pw {

// The top 24 bits fit a float exactly, so the result stays below 1 and is never rounded up to it.
float ParticleEmitter::random01() { return float(gen_() >> 8) * (1.f / 16777216.f); }

void ParticleEmitter::awake() { gen_.seed(seed ? seed : Random::engine()()); }

void ParticleEmitter::onEnable() {
    if (Renderer* r = Renderer::find()) r->add(this);
    if (playOnEnable && burstCount > 0) burst(burstCount);
}

void ParticleEmitter::onDisable() {
    if (Renderer* r = Renderer::find()) r->remove(this);
}

void ParticleEmitter::update() { simulate(Time::deltaTime()); }

void ParticleEmitter::burst(int count) {
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::vec3 fwd = t.forward(), right = t.right(), up = t.up();
    // At 180° cosMax is -1 and directions cover the whole sphere; at 0° it is 1 and they all go
    // forward.
    const float cosMax = std::cos(glm::radians(std::clamp(spreadDegrees, 0.f, 180.f)));
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // A direction uniform over the spherical cap around forward.
        const float cz = 1.f - random01() * (1.f - cosMax);
        const float sz = std::sqrt(std::max(0.f, 1.f - cz * cz));
        const float phi = random01() * glm::two_pi<float>();
        const glm::vec3 dir = fwd * cz + (right * std::cos(phi) + up * std::sin(phi)) * sz;
        Particle p;
        p.position = origin;
        p.velocity = dir * (speedMin + (speedMax - speedMin) * random01());
        p.lifetime = std::max(1e-3f, lifetimeMin + (lifetimeMax - lifetimeMin) * random01());
        particles_.push_back(p);
    }
}

void ParticleEmitter::simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (rate > 0 && isActiveAndEnabled()) {
        // The fraction is carried over: rate 50 at dt 0.016 gives 0.8, so none now, then 1.6, so
        // one, with 0.6 kept.
        rateCarry_ += rate * dt;
        const int n = int(rateCarry_);
        rateCarry_ -= float(n);
        burst(n);
    }
}

float ParticleEmitter::sizeAt(const Particle& p) const { return startSize + (endSize - startSize) * p.t(); }

glm::vec4 ParticleEmitter::colorAt(const Particle& p) const { return glm::mix(startColor, endColor, p.t()); }

}  // namespace pw
