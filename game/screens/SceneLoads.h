#pragma once
// The scene changes the screens' buttons make: back to the main menu, or the
// play scene afresh (a retry, the next level). Both take effect at the end of
// the frame.
#include "game/core/Names.h"

namespace pw {
class World;
}

/// Loads the main menu; without one registered, logs that and stays.
void loadMainMenu(pw::World& world);
/// Loads the active scene again, with fresh state.
void reloadActiveScene(pw::World& world);
