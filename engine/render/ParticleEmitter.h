#pragma once
// A small particle effect (hits, bursts, auras, fireworks): particles leave
// the object's position in a cone around its forward axis (a sphere at 180°
// spread), fall with gravity, change size and colour over their life and die
// when it ends. Simulated every frame on game time, with or without graphics;
// drawn as camera-facing billboards, alpha-blended. Random draws come from a
// generator of the emitter's own, seeded from the game's random source when
// the emitter wakes (or from `seed`), so a run under one seed repeats.

#include "engine/object/Component.h"
#include "engine/object/RunState.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace pw {

struct Particle {
    glm::vec3 position{0}, velocity{0};
    float age = 0, lifetime = 1;
    float t() const { return lifetime > 0 ? age / lifetime : 1.f; }
};

/// The particles alive and the random source; a copy starts with no
/// particles and seeds itself when it wakes.
struct ParticleEmitterState {
protected:
    std::vector<Particle> particles_;
    std::mt19937 gen_;
    float rateCarry_ = 0;
};

class ParticleEmitter : public Behaviour<ParticleEmitter>, private RunState<ParticleEmitterState> {
public:
    std::shared_ptr<Texture> texture;  // nullptr: a soft round dot
    float speedMin = 1, speedMax = 2;
    float lifetimeMin = 0.5f, lifetimeMax = 1.f;
    float startSize = 0.2f, endSize = 0.f;
    glm::vec4 startColor{1}, endColor{1, 1, 1, 0};
    glm::vec3 gravity{0, -9.81f, 0};
    float spreadDegrees = 180.f;  // around the object's forward axis
    int maxParticles = 500;
    /// Particles per second while enabled (0: bursts only).
    float rate = 0;
    /// Bursts this many particles each time the component is enabled.
    bool playOnEnable = true;
    int burstCount = 20;
    /// 0: seeded from the game's random source when awoken.
    uint32_t seed = 0;

    /// Emits `count` particles now (up to maxParticles alive).
    void burst(int count);
    void clear() { particles_.clear(); }
    int aliveCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float sizeAt(const Particle& p) const;
    glm::vec4 colorAt(const Particle& p) const;
    /// Advances the particles by `dt` seconds (the frame step calls it).
    void simulate(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    float random01();
};

}  // namespace pw
