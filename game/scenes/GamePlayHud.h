#pragma once
// The level-mode heads-up display of the play scene: one canvas with the
// GamePlayHandler and every object it names (level and stage indicators,
// pin indicators with their template, hit counter, hearts, score and its
// pop-up template, coin and diamond counters with "CoinIcon" and
// "DiamondIcon", the tutorial hint, "Back", the background `bg`, and the
// "PinsHolder" panel that slides away when a level's last wheel is cleared).

#include "engine/object/Handle.h"

namespace pw {
class World;
class GameObject;
}  // namespace pw

/// Builds the display. It becomes active last, so that its activation (which
/// spawns a copy of `levelHandlerTemplate`, the level flow) finds everything
/// in place; build the GameManager and the launch point before calling it.
/// When a GameManager is live, the display becomes its GamePlay screen.
/// Returns the display's root object.
pw::GameObject& buildGamePlayHud(pw::World& world, pw::Handle<pw::GameObject> levelHandlerTemplate);
