#include "game/play/CoinAnimation.h"

#include "engine/time/Random.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/play/GamePlayHandler.h"
#include "game/screens/IconTarget.h"

#include <glm/geometric.hpp>

namespace {

// The hop is one to two wheel-part widths: the scene is drawn with a wheel of
// radius 1, so a hop of whole units is scaled to that.
constexpr float kHopUnit = 0.3f;
constexpr float kFlightSpeed = 10.f;
constexpr float kOnIcon = 1e-4f;

}  // namespace

void CoinAnimation::start() {
    if (pw::GameObject* icon = pw::World::current().find(kCoinIconName)) CoinHolder = pw::Handle<pw::GameObject>(icon);
}

pw::Sequence CoinAnimation::AnimateCoin() {
    collected_ = true;
    // Aside by -2 to 1 hop units and down the screen by one, in the plane the
    // camera looks at (x right, z up the screen).
    const glm::vec3 p = transform().position();
    const glm::vec3 target{p.x + float(pw::Random::range(-2, 2)) * kHopUnit, p.y, p.z - kHopUnit};
    timer = 0.1f;
    float elapsed = 0;
    while (elapsed < timer) {
        elapsed += pw::Time::deltaTime();
        transform().setPosition(moveTowards(transform().position(), target, elapsed / timer * kHopUnit));
        co_await pw::NextFrame{};
    }
    _CanAnimate = true;
}

void CoinAnimation::update() {
    if (!_CanAnimate || counted_) return;
    const glm::vec3 at = transform().position();
    const std::optional<glm::vec3> icon = iconPointNear(kCoinIconName, at);
    // On the icon within rounding: its point is worked out anew each frame.
    if (icon && glm::distance(*icon, at) > kOnIcon) {
        transform().setPosition(moveTowards(at, *icon, kFlightSpeed * pw::Time::deltaTime()));
        return;
    }
    credit();
    pw::World::current().destroy(gameObject());
}

void CoinAnimation::onDestroy() {
    if (inFlight()) credit();
}

void CoinAnimation::credit() {
    counted_ = true;
    GamePlayHandler* hud = GamePlayHandler::Instance.get();
    countOneMore(Keys::TotalCoins, hud ? hud->CoinsText.get() : nullptr, CoinHolder.get());
}
