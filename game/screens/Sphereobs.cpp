/*
 * Gives the trail a copied material with a random picture, then shows it through a delayed call.
 * Without a trail, pictures or a material the dressing is skipped, but the call is still
 * scheduled.
 */
#include "game/screens/Sphereobs.h"

#include "engine/render/MeshRenderer.h"
#include "engine/time/Random.h"

void Sphereobs::start() {
    pw::GameObject* trail = TrailRenderer.get();
    if (trail && !_BallTex.empty()) {
        if (auto* look = trail->getComponent<pw::MeshRenderer>(); look && look->material()) {
            // The trail's own material, so that the other balls keep theirs.
            auto own = pw::Material::copyOf(*look->material());
            own->setTexture(_BallTex[size_t(pw::Random::range(0, int(_BallTex.size())))]);
            look->setMaterial(std::move(own));
        }
    }
    invoke(&Sphereobs::Enableobj, 0.3f);
}

void Sphereobs::Enableobj() {
    // Looked up afresh, as the trail may have gone during the delay.
    if (pw::GameObject* trail = TrailRenderer.get()) trail->setActive(true);
}
