#pragma once
// Plays the real game app (pwtest::openApp) through an attempt and the
// screens after it, as a player would: the solver bot throws when asked to,
// deliberate misses strike a part that already holds a pin, and buttons are
// tapped where they are drawn.
#include "game/play/PlayFixture.h"

#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/Bot.h"
#include "support/FrameSteps.h"
#include "support/InProcessApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pwtest {

/// Taps the active button named `name` in its middle, as a finger would:
/// pressed for one frame, released in the next. False when none is shown.
inline bool tapButton(pw::World& world, const std::string& name, const std::function<void()>& frame) {
    pw::GameObject* button = nullptr;
    for (pw::GameObject* root : world.rootObjects())
        for (pw::ui::Button* b : root->getComponentsInChildren<pw::ui::Button>(false))
            if (b->gameObject().name() == name) button = &b->gameObject();
    if (!button) return false;
    const glm::vec2 at = button->getComponent<pw::ui::RectTransform>()->screenPosition();
    world.input().press(at);
    frame();
    world.input().release(at);
    frame();
    return true;
}

/// seconds(), runUntil() and tap() for a fixture `Player` that plays an app
/// (its world()) one 1/60 s frame at a time with its own frame().
template <class Player>
struct AppSteps {
    void seconds(float s) { runSeconds(s, [this] { self().frame(); }); }
    bool runUntil(const std::function<bool()>& done, float limit) {
        return pwtest::runUntil(done, limit, [this] { self().frame(); });
    }
    /// Taps the active button named `name` in the middle; false when none is shown.
    bool tap(const std::string& name) { return tapButton(self().world(), name, [this] { self().frame(); }); }

  private:
    Player& self() { return static_cast<Player&>(*this); }
};

struct PlayThrough : AppSteps<PlayThrough> {
    std::unique_ptr<pw::App> app;
    std::unique_ptr<Bot> bot;
    bool botPlays = false;
    pw::ObjectId scene{};

    PlayThrough(const std::string& dataDir, bool headless, const std::string& windowSize = "360x640")
        : app(openApp(kGamePlaySceneName, dataDir, headless, windowSize)) {
        bot = std::make_unique<Bot>(world());
    }
    pw::World& world() { return app->world(); }
    GameManager::GameScreens& screens() { return GameManager::Instance->_GameScreens; }
    bool shown(const pw::Handle<pw::GameObject>& screen) { return screen && screen->activeInHierarchy(); }

    /// Starts the play scene at `level`, the one unlocked.
    void startAt(int level) {
        Prefs::setUnlockedLevel(level);
        Prefs::setPlayedLevel(level);
        GameLevelState::resetForNewRun();
        world().loadSceneNow(kGamePlaySceneName);
    }
    void frame() {
        if (GameManager::Instance && GameManager::Instance->id() != scene) {
            scene = GameManager::Instance->id();
            bot->sceneChanged(0);
        }
        if (botPlays) bot->beforeFrame();
        world().runFrame(1 / 60.f);
        if (botPlays) bot->afterFrame();
    }


    /// The play scene reloaded (a retry or the next level) and its wheel waits for a pin.
    bool waitForNewAttempt() {
        pw::Handle<GameManager> before(GameManager::Instance.get());
        return runUntil([&] { return !before && Levelhandler::_Instance && Levelhandler::_Instance->waitingPin(); }, 3) &&
               (seconds(1.f), true);
    }

    /// Lets the bot land pins until `pinned` parts of the wheel hold one.
    bool landUntilPinned(int pinned) {
        botPlays = true;
        const bool ok = runUntil([&] { return GameLevelState::pinSubCount >= pinned; }, 60);
        botPlays = false;
        runUntil([&] { return Levelhandler::_Instance && Levelhandler::_Instance->waitingPin(); }, 2);
        return ok;
    }

    /// Throws the waiting pin into a part that already holds one.
    bool miss() {
        WheelController* wheel = WheelController::Instance.get();
        Levelhandler* flow = Levelhandler::_Instance.get();
        if (!wheel || !flow) return false;
        int held = -1;
        for (int i = 0; i < int(wheel->_Parts.size()) && held < 0; ++i)
            if (wheel->_Parts[size_t(i)]->getComponent<RingPart>()->_HasCollided) held = i;
        if (held < 0) return false;
        const float tolerance = std::min(6.f, 90.f / float(wheel->_Parts.size()));
        if (!runUntil([&] { return flow->waitingPin() && std::abs(playtest::aimErrorOf(*wheel, held)) < tolerance; }, 10))
            return false;
        pw::Handle<pw::GameObject> pin(flow->waitingPin());
        const glm::vec2 size = world().input().screenSize();
        const glm::vec2 at{size.x / 2, size.y * 0.15f};
        world().input().press(at);
        frame();
        world().input().release(at);
        return runUntil([&] { return !pin || pin->getComponent<PinHandler>()->collided(); }, 2) && (frame(), true);
    }

    /// Misses until the revive is offered or the failed screen shows.
    bool missUntilTheAttemptEnds() {
        for (int i = 0; i < 3; ++i) {
            if (!miss()) return false;
            if (runUntil([&] { return shown(screens().Revive) || shown(screens().Levelfailed); }, 0.2f)) return true;
            runUntil([&] { return Levelhandler::_Instance->waitingPin() != nullptr; }, 1);
        }
        return runUntil([&] { return shown(screens().Revive) || shown(screens().Levelfailed); }, 1);
    }

    /// From a fresh attempt to the failed screen: one pin landed, then
    /// misses; a revive offered on the way is closed.
    bool reachFailedScreen() {
        if (!landUntilPinned(1) || !missUntilTheAttemptEnds()) return false;
        if (shown(screens().Revive) && !tap("Close")) return false;
        return runUntil([&] { return shown(screens().Levelfailed); }, 1);
    }
};

}  // namespace pwtest
