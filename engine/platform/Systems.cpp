#include "engine/platform/Systems.h"

#include "engine/audio/Audio.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/object/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Script.h"
#include "engine/platform/Vibration.h"
#include "engine/platform/base/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Assets.h"
#include "engine/render/Capture.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiSystem.h"

#include <filesystem>

namespace pw {

namespace {

// The sound device lives as long as the World, like the other services.
class AudioService : public System {
public:
    AudioService(bool headless, bool muted) : audio_(headless, muted) {}
    ~AudioService() override { shutdownVibration(); }
    Audio& audio() { return audio_; }

private:
    Audio audio_;
};

}  // namespace

std::unique_ptr<Platform> makePlatform(const Settings& settings, const std::string& windowIcon, std::string& error) {
    if (settings.headless) return makeHeadlessPlatform(settings.windowSize);
    // A window, or SDL's offscreen driver when SDL_VIDEODRIVER=offscreen
    // (real GL, no display: screenshots). nullptr when neither opens.
    SdlPlatformOptions options;
    options.windowSize = settings.windowSize;
    options.fullscreen = settings.fullscreen;
    options.realTimeOffscreen = settings.realTime;
    if (!windowIcon.empty()) options.iconPath = (std::filesystem::path(settings.assetsDir) / windowIcon).string();
    return makeSdlPlatform(options, &error);
}

void installSystems(World& world, const Settings& settings, Platform& platform) {
    Assets::setRoot(settings.assetsDir);
    switch (settings.network) {
        case NetworkMode::Auto: setReachabilityOverride(std::nullopt); break;
        case NetworkMode::Online: setReachabilityOverride(true); break;
        case NetworkMode::Offline: setReachabilityOverride(false); break;
    }

    // In frame-loop order: physics steps, tweens in the late step, then the
    // 3D scene and the UI over it.
    world.addSystem(std::make_unique<PhysicsSystem>());
    world.addSystem(std::make_unique<TweenSystem>(world));
    world.addSystem(std::make_unique<Renderer>(world, &platform));
    world.addSystem(std::make_unique<ui::UiSystem>(world, platform.hasGraphics()));
    world.addSystem(std::make_unique<HttpClient>(
        HttpLimits{float(settings.httpTimeoutSeconds), size_t(settings.httpBodyLimit)}));
    world.addSystem(std::make_unique<AudioService>(settings.headless, settings.mute));

    // A script's "press NAME": the topmost active button of that name that
    // takes the press, as a real tap would.
    AutomationHooks::current().pressButton = [&world](std::string_view name) {
        auto* ui = world.system<ui::UiSystem>();
        return ui && ui->pressByName(name);
    };
    if (platform.hasGraphics())
        AutomationHooks::current().captureScreen = [](const std::string& path) {
            return captureScreenPng(path);
        };
}

}  // namespace pw
