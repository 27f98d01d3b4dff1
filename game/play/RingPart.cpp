/*
 * Grows a ring part's group to full size when the part starts, and fades the part out on request
 * by lowering its material's alpha frame by frame.
 */
#include "game/play/RingPart.h"

#include "engine/render/MeshRenderer.h"
#include "game/core/GameLevelState.h"

void RingPart::start() {
    pw::Transform* group = transform().parent();
    if (!group) return;
    const auto& wheel = GameLevelState::wheelProprties;
    if (!wheel || wheel->PrePinsCount <= 0) group->setLocalScale(glm::vec3(0.1f));
    startSequence(ScaleUpAnimation(glm::vec3(1), 1.f));
}

pw::Sequence RingPart::ScaleUpAnimation(glm::vec3 NewScale, float time) {
    float elapsed = 0;
    while (elapsed < time) {
        // Blends from the current scale, not the starting one, so growth gathers pace: from 0.1
        // with steps of 0.1 s over 1 s, the scale goes 0.1, 0.19, 0.352.
        if (pw::Transform* group = transform().parent())
            group->setLocalScale(glm::mix(group->localScale(), NewScale, elapsed / time));
        elapsed += pw::Time::deltaTime();
        co_await pw::NextFrame{};
    }
}

pw::Sequence RingPart::AlphaFade() {
    auto* renderer = getComponent<pw::MeshRenderer>();
    if (!renderer || !renderer->material()) co_return;
    // A fading copy of its own: the shared part material stays as it is.
    auto fading = pw::Material::copyOf(*renderer->material());
    fading->setShader("Unlit/UnlitAlphaWithFade");
    renderer->setMaterial(fading);
    m_Color = fading->color();
    float alpha = 1;
    pw::Handle<pw::GameObject> self(&gameObject());
    while (alpha > 0) {
        // The part may be destroyed between frames, so this is tested before its members are used
        // again.
        if (!self) co_return;
        alpha -= fadeSpeed * pw::Time::deltaTime();
        fading->setColor({m_Color.r, m_Color.g, m_Color.b, alpha});
        co_await pw::NextFrame{};
    }
}
