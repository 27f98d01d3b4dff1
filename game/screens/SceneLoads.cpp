/*
 * Asks the world for a scene by name: the menu once it is known to be registered, the active scene
 * by its own name.
 */
#include "game/screens/SceneLoads.h"

#include "engine/object/World.h"
#include "engine/platform/base/Log.h"

void loadMainMenu(pw::World& world) {
    if (world.hasScene(kMainMenuSceneName))
        world.loadScene(kMainMenuSceneName);
    else
        pw::log::error("the main menu cannot be shown: no scene \"{}\" is registered", kMainMenuSceneName);
}

void reloadActiveScene(pw::World& world) { world.loadScene(world.activeSceneName()); }
