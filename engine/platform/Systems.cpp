#include "engine/platform/Systems.h"

#include "engine/object/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Script.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Capture.h"
#include "engine/ui/Button.h"

namespace pw {

std::unique_ptr<Platform> makePlatform(const Settings& settings) {
    if (settings.headless) return makeHeadlessPlatform(settings.windowSize);
    // A window, or SDL's offscreen driver when SDL_VIDEODRIVER=offscreen
    // (real GL, no display: screenshots). nullptr when neither opens.
    SdlPlatformOptions options;
    options.windowSize = settings.windowSize;
    return makeSdlPlatform(options);
}

void installSystems(World& world, const Settings& /*settings*/, Platform& platform) {
    // Physics, tweens, the renderer, UI, audio and HTTP are added here as
    // they land, each with world.addSystem(...).

    // A script's "press NAME": the first active button of that name that
    // takes the press, as a real tap would.
    AutomationHooks::current().pressButton = [&world](std::string_view name) {
        for (ui::Button* button : world.findObjectsOfType<ui::Button>())
            if (button->gameObject().name() == name && button->press()) return true;
        return false;
    };
    if (platform.hasGraphics())
        AutomationHooks::current().captureScreen = [](const std::string& path) {
            return captureScreenPng(path);
        };
}

}  // namespace pw
