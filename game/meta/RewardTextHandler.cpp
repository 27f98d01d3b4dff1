/*
 * Draws one text at start, then moves the label up every frame while a coroutine lowers its alpha,
 * and destroys the whole object once the fade has run.
 */
#include "game/meta/RewardTextHandler.h"

#include "engine/time/Random.h"

#include <algorithm>

namespace {

// Canvas units a second: ten a frame at the game's 60 frames a second.
constexpr float kRise = 600.f;

}  // namespace

void RewardTextHandler::start() {
    if (RewardText && !_RewardTexts.empty())
        RewardText->setText(_RewardTexts[size_t(pw::Random::range(0, int(_RewardTexts.size())))]);
    startSequence(FadeTo(1));
}

void RewardTextHandler::update() {
    if (!RewardText) return;
    pw::Transform& label = RewardText->transform();
    label.setLocalPosition(label.localPosition() + glm::vec3(0, kRise * pw::Time::deltaTime(), 0));
}

pw::Sequence RewardTextHandler::FadeTo(float duration) {
    // The colour is read once, so each step works out alpha from elapsed time alone: 0.25 s into a
    // 1 s fade gives 0.75.
    const glm::vec4 colour = RewardText ? RewardText->color() : glm::vec4(1);
    float t = 0;
    while (t < duration) {
        t += pw::Time::deltaTime();
        if (RewardText)
            RewardText->setColor({colour.r, colour.g, colour.b, 1 - std::clamp(t / duration, 0.f, 1.f)});
        co_await pw::NextFrame{};
    }
    pw::World::current().destroy(gameObject());
}
