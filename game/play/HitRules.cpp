/*
 * Decides whether a struck object takes a pin. takesPin sorts the wheel by kindOf and then
 * combines the part's tag, its collided flag, the two colours and the power-up lookup. Nothing is
 * changed by asking, so the rule can be tried ahead of a throw.
 */
#include "game/play/HitRules.h"

#include "game/core/GameLevelState.h"
#include "game/core/Names.h"
#include "game/play/Levelhandler.h"
#include "game/play/PartLooks.h"
#include "game/play/RingPart.h"

namespace HitRules {

WheelKind kindOf(const WheelProprties& wheel) {
    if (!wheel.Colours.empty()) return WheelKind::Coloured;
    return wheel.PinHitCount > 0 ? WheelKind::HitCount : WheelKind::Ordinary;
}

const WheelProprties& currentWheel() {
    // Static because the function returns a reference, which must outlive the call.
    static const WheelProprties none;
    return GameLevelState::wheelProprties ? *GameLevelState::wheelProprties : none;
}

bool powerUpRunning() {
    const Levelhandler* lh = Levelhandler::_Instance.get();
    return lh && lh->_hasPowerupEnabled;
}

bool holdsPowerUp(const pw::GameObject& part) { return part.transform().find(kPowerUpPath) != nullptr; }

bool isFreePart(const pw::GameObject& object) {
    const RingPart* ring = object.getComponent<RingPart>();
    // A part that has the tag but no RingPart does not count as free.
    return object.compareTag(kRingPartTag) && ring && !ring->_HasCollided;
}

bool takesPin(const pw::GameObject& struck, const pw::GameObject& pin, const WheelProprties& wheel) {
    switch (kindOf(wheel)) {
        case WheelKind::Ordinary: return isFreePart(struck);
        case WheelKind::HitCount: return struck.compareTag(kRingPartTag);
        case WheelKind::Coloured: {
            // A pin without a tail has no colour to compare, so it fails even on a part holding
            // the power-up.
            if (!isFreePart(struck) || pin.transform().childCount() == 0) return false;
            const glm::vec4 pinColour = PartLooks::colourOf(pin.transform().child(0)->gameObject());
            return PartLooks::sameColour(PartLooks::colourOf(struck), pinColour) || holdsPowerUp(struck);
        }
    }
    return false;
}

}  // namespace HitRules
