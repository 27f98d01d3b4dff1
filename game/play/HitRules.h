#pragma once
// The landing rule of level mode, in one place: whether a part takes a pin
// that strikes it, by the kind of wheel in play. The thrown pin (PinHandler)
// judges its first contact by it and the bot aims by it, so the bot's proof
// that every level can be cleared plays by the game's own rule.
//
//   ordinary   a free ring part (one no pin has landed in)
//   coloured   a free ring part of the pin's colour (its tail, child 0), or
//              a free part of another colour holding the auto-hit power-up
//   hit-count  any ring part, free or not
//
// Anything else fails: a pin, an obstacle, a part already holding a pin.
#include "engine/object/GameObject.h"
#include "game/core/Definitions.h"

namespace HitRules {

enum class WheelKind { Ordinary, Coloured, HitCount };

/// Coloured when the definition lists colours (this wins), hit-count when
/// `PinHitCount` is at least 1, ordinary otherwise.
WheelKind kindOf(const WheelProprties& wheel);
/// The definition of the wheel in play (an empty one before the first wheel).
const WheelProprties& currentWheel();
/// The auto-hit power-up is throwing the pins.
bool powerUpRunning();
/// The part holds the auto-hit power-up ("CoinHolder/PowerObj(Clone)").
bool holdsPowerUp(const pw::GameObject& part);
/// A ring part no pin has landed in yet.
bool isFreePart(const pw::GameObject& object);
/// Whether `pin` striking `struck` sticks on a wheel of definition `wheel`.
bool takesPin(const pw::GameObject& struck, const pw::GameObject& pin, const WheelProprties& wheel);

}  // namespace HitRules
