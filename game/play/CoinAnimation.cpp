#include "game/play/CoinAnimation.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"

#include <glm/geometric.hpp>

pw::Sequence CoinAnimation::AnimateCoin() {
    pw::World& world = pw::World::current();
    // Counted as soon as it is collected, so a coin in flight is never lost
    // to a scene load; the flight only shows where it went.
    SavedState::set(Keys::TotalCoins, SavedState::get(Keys::TotalCoins) + 1);
    pw::Handle<pw::GameObject> coin(&gameObject());
    const glm::vec3 start = transform().position();
    float elapsed = 0;
    while (elapsed < FlightTime) {
        pw::GameObject* icon = world.find("CoinIcon");
        pw::Camera* camera = pw::Camera::main();
        if (!camera)
            if (pw::GameObject* tagged = world.findWithTag("MainCamera"))
                camera = tagged->getComponent<pw::Camera>();
        auto* rect = icon ? icon->getComponent<pw::ui::RectTransform>() : nullptr;
        if (!rect || !camera || !coin) break;
        const float depth = glm::distance(camera->transform().position(), start);
        const glm::vec3 target = camera->screenToWorld(glm::vec3(rect->screenPosition(), depth));
        elapsed += pw::Time::deltaTime();
        coin->transform().setPosition(glm::mix(start, target, std::min(elapsed / FlightTime, 1.f)));
        co_await pw::NextFrame{};
    }
    if (coin) world.destroy(*coin);
}
