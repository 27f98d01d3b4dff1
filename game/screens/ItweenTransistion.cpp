/*
 * Runs an element's opening when it is enabled and its closing when update() finds the request
 * flag set. In moving mode both wait StartDelay before their tween is created; in scaling mode
 * both start at once and ignore the delay, the transition time and the chosen curves.
 */
#include "game/screens/ItweenTransistion.h"

#include "engine/tween/Tween.h"

namespace {
constexpr float kScaleTime = 1.f;
}

void ItweenTransistion::awake() {
    StartPos = transform().localPosition();
}

void ItweenTransistion::onEnable() {
    MoveToDestination();
}

void ItweenTransistion::MoveToDestination() {
    if (IsScaledAnim) {
        pw::tweens().scaleTo(&gameObject(), glm::vec3(1), kScaleTime).ease(pw::Ease::easeOutExpo);
        return;
    }
    // Uses the position saved in awake(), not the current one, so an element shown again while
    // away from its resting place still closes to the right spot.
    Source = StartPos;
    invoke(&ItweenTransistion::MoveObject, StartDelay);
}

void ItweenTransistion::MoveObject() {
    pw::tweens().moveTo(&gameObject(), Destination, TransitionTime).ease(pw::easeFromIndex(easeTypein));
}

void ItweenTransistion::update() {
    if (!_CanTransistionsHappen) return;
    // Cleared before the closing starts, so one request plays it once instead of restarting it
    // each frame.
    _CanTransistionsHappen = false;
    if (IsScaledAnim) {
        pw::tweens().scaleTo(&gameObject(), glm::vec3(0), kScaleTime).ease(pw::Ease::easeOutExpo);
        return;
    }
    invoke(&ItweenTransistion::CloseObject, StartDelay);
}

void ItweenTransistion::CloseObject() {
    pw::tweens().moveTo(&gameObject(), Source, TransitionTime).ease(pw::easeFromIndex(easeTypeOut));
}

void Transitions(pw::GameObject& screen) {
    for (ItweenTransistion* element : screen.getComponentsInChildren<ItweenTransistion>(false))
        element->_CanTransistionsHappen = true;
}
