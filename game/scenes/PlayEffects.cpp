// Templates of what appears on and around the wheel: the coin and the
// power-up pickups, the effects of a landing, a failure and a cleared wheel
// and the power-up's aura. Pickups are discs wearing their round images and
// the effects throw textured sparks. What a won level gives (the treasure
// box and its rewards) is in RewardTemplates.cpp.
#include "engine/render/Animator.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/play/CoinAnimation.h"
#include "game/scenes/PlayTemplates.h"
#include "game/screens/AutoRotation.h"
#include "game/screens/DestroyAfterDelay.h"
#include "game/screens/ScaleUpDownAnimation.h"

namespace playscene {

namespace {

}  // namespace

pw::ParticleEmitter& sparks(pw::GameObject& on, const char* sprite, glm::vec4 from, glm::vec4 to, int count,
                            float speed, float life, float size) {
    auto& emitter = on.addComponent<pw::ParticleEmitter>();
    emitter.texture = pw::Assets::texture(sprite);
    emitter.startColor = from;
    emitter.endColor = to;
    emitter.burstCount = count;
    emitter.speedMin = speed * 0.5f;
    emitter.speedMax = speed;
    emitter.lifetimeMin = life * 0.6f;
    emitter.lifetimeMax = life;
    emitter.startSize = size;
    emitter.gravity = {0, 0, 0};
    return emitter;
}

pw::GameObject& effect(pw::World& world, const char* name, const char* sprite, glm::vec4 from, glm::vec4 to,
                       int count, float speed, float life, float size, float destroyAfter) {
    pw::GameObject& fx = world.createTemplate(name);
    // Particles leave along the forward axis; pointing it up sends them towards the camera.
    fx.transform().setLocalEulerAngles({-90, 0, 0});
    sparks(fx, sprite, from, to, count, speed, life, size);
    fx.addComponent<DestroyAfterDelay>(destroyAfter);
    return fx;
}

namespace {

/// A round pickup: a thin disc lying on the part with `image` on its top.
pw::GameObject& pickupDisc(pw::World& world, const char* name, float radius, const char* image) {
    pw::GameObject& disc = world.createTemplate(name);
    auto material = plain({1, 1, 1, 1});
    material->setTexture(pw::Assets::texture(image));
    disc.addComponent<pw::MeshRenderer>(uprightMesh(pw::Mesh::cylinder(radius, 0.03f, 32)),
                                        std::move(material));
    return disc;
}

}  // namespace

EffectTemplates buildEffectTemplates(pw::World& world) {
    EffectTemplates t;

    pw::GameObject& coin = pickupDisc(world, "CoinObj", 0.075f, "UI/Coin");
    coin.addComponent<CoinAnimation>();
    t.coin = &coin;

    pw::GameObject& power = pickupDisc(world, "PowerObj", 0.08f, "UI/PowerUp");
    power.addComponent<pw::Animator>();
    power.addComponent<ScaleUpDownAnimation>();
    auto& spin = power.addComponent<AutoRotation>();
    spin.Yspeed = 3;
    t.powerUp = &power;

    t.pinHitBlue = &effect(world, "PinHitBlue", "Effects/Hit", {0.5f, 0.85f, 1, 1}, {0.2f, 0.5f, 1, 0}, 14,
                           2.f, 0.35f, 0.08f, 1.f);
    t.pinHitRed = &effect(world, "PinHitRed", "Effects/Hit", {1, 0.35f, 0.3f, 1}, {1, 0.1f, 0.1f, 0}, 18,
                          2.5f, 0.4f, 0.09f, 1.f);
    pw::GameObject& expanding = effect(world, "ExpandingEffect", "Effects/Burst", {1, 1, 1, 0.9f},
                                       {0.6f, 0.8f, 1, 0}, 60, 4.f, 0.6f, 0.12f, 2.f);
    expanding.getComponent<pw::ParticleEmitter>()->spreadDegrees = 180;
    t.expanding = &expanding;
    t.magicPillar = &effect(world, "MagicPillarEffect", "Effects/Spark", {1, 0.9f, 0.4f, 1},
                            {1, 0.6f, 0.2f, 0}, 40, 6.f, 0.8f, 0.1f, 2.f);
    t.magicPillar->getComponent<pw::ParticleEmitter>()->spreadDegrees = 15;

    pw::GameObject& aura = world.createTemplate("MagicAuraYellow");
    aura.transform().setLocalEulerAngles({-90, 0, 0});
    auto& glow = sparks(aura, "Effects/Aura", {1, 0.9f, 0.3f, 0.8f}, {1, 0.7f, 0.1f, 0}, 10, 1.2f, 1.f, 0.2f);
    glow.speedMin = 0.8f;
    glow.lifetimeMin = 0.5f;
    glow.rate = 40;
    t.autoHit = &aura;

    return t;
}

}  // namespace playscene
