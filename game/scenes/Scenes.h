#pragma once
// Every scene of the game, registered by name with the World. The app
// (app/main.cpp) calls registerGameScenes once and starts in kFirstScene
// unless --scene names another.

namespace pw {
class World;
}

/// The scene a run starts in.
inline constexpr const char* kFirstScene = "Loading";
/// The window's icon, in the assets folder (the art generator draws it).
inline constexpr const char* kWindowIcon = "Icon/pinwheel.png";

void registerGameScenes(pw::World& world);
