#pragma once
// Where the app's back ends and engine services are chosen and plugged in:
// the platform (headless, SDL window, offscreen) and the systems of the frame
// loop (physics, tweens, renderer, UI, audio, HTTP). A new engine service is
// wired here and nowhere else.

#include "engine/platform/base/Platform.h"
#include "engine/platform/base/Settings.h"

#include <memory>

namespace pw {

class World;

/// The back end the settings ask for, or nullptr and `error` saying in one
/// line why no window could be opened. A window shows `windowIcon` (a path in
/// the assets folder; empty for none) as its icon.
std::unique_ptr<Platform> makePlatform(const Settings& settings, const std::string& windowIcon, std::string& error);

/// Adds the engine's systems to the world and lends the automation hooks
/// (engine/platform/Script.h) what the modules provide.
void installSystems(World& world, const Settings& settings, Platform& platform);

}  // namespace pw
