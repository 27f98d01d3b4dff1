#pragma once
// The play scene run headless for the tests: a World with physics and
// tweens, the game's stores in a private folder, level definitions written
// as fixture files into a private assets folder, and helpers that play as a
// player would: wait until the wheel brings a chosen part in front of the
// launch point, tap, and let the pin fly.
#include "game/core/CoreFixtures.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/DefinitionFiles.h"
#include "game/core/GameLevelState.h"
#include "game/core/Prefs.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayHandler.h"
#include "game/play/Levelhandler.h"
#include "game/play/PinHandler.h"
#include "game/play/RingPart.h"
#include "game/play/WheelController.h"
#include "game/scenes/GamePlayScene.h"
#include "game/meta/MetaFixtures.h"
#include "game/meta/WheelMaterials.h"

#include "support/FrameSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

namespace playtest {

inline WheelProprties ordinaryWheel(int kind = 2, float speed = 20) {
    WheelProprties w;
    w.CurrentWheelId = kind;
    w.WheelSpeed = speed;
    return w;
}

inline LevelData levelOf(std::vector<WheelProprties> wheels, bool stacked = false) {
    LevelData level;
    level.IsWheelStacked = stacked;
    level._WheelProprties = std::move(wheels);
    return level;
}

/// Seconds from the tap's frame to the pin striking the wheel's outer face.
inline constexpr float kFlightLead = 0.2f;

/// The angle between where part `index` of `wheel` will be after a pin's
/// flight and the launch direction (`offset` degrees off the part's middle).
inline float aimErrorOf(WheelController& wheel, int index, float offset = 0) {
    const float groupAngle = float(index) * 360.f / float(wheel._Parts.size()) + offset;
    const float yaw = wheel.transform().localEulerAngles().y;
    float d = std::fmod(yaw + groupAngle + wheel.angularSpeed() * kFlightLead - 180.f, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

struct PlayScene : pwtest::FrameSteps<PlayScene> {
    coretest::TempFolder folder;
    coretest::StoresInFolder stores{folder};
    pw::World world;
    long throws = 0;
    /// The frame times taken in turn, as a slow or busy phone's frames come;
    /// none: the steady 1/60 s.
    std::vector<float> frameTimes;
    size_t nextFrameTime = 0;

    void frame() {
        world.runFrame(frameTimes.empty() ? 1 / 60.f : frameTimes[nextFrameTime++ % frameTimes.size()]);
    }
    /// Frames for `s` seconds of the clock, however long each is.
    void seconds(float s) {
        if (frameTimes.empty()) return FrameSteps::seconds(s);
        const double until = world.clock().time + double(s);
        while (world.clock().time + 1e-6 < until) frame();
    }

    explicit PlayScene(uint32_t seed = 1) {
        pw::Random::seed(seed);
        world.addSystem(std::make_unique<pw::PhysicsSystem>());
        pw::tweens();
        world.input().setScreenSize({720, 1280});
        setAssetsRoot(folder.file("assets"));
        world.registerScene(kGamePlaySceneName, buildGamePlayScene);
    }
    ~PlayScene() { setAssetsRoot(""); }

    /// Puts the generated art (pins, wheel looks, interface) beside the level
    /// fixtures, for tests of what the play looks like, with the run's
    /// DataManager and its shared wheel materials as the loading scene makes them.
    void withArt() {
        WheelMaterials::Create(world.createObject("DataManager").addComponent<DataManager>());
        namespace fs = std::filesystem;
        const fs::path root = folder.file("assets");
        fs::create_directories(root);
        for (const fs::directory_entry& entry : fs::directory_iterator(metatest::generatedAssets()))
            if (entry.path().filename() != "levels" && !fs::exists(root / entry.path().filename()))
                fs::create_symlink(entry.path(), root / entry.path().filename());
        setAssetsRoot(root.string());
    }

    void writeLevel(int number, const LevelData& level) {
        coretest::writeFile(definitionFile(assetsRoot(), levelAssetPath(number)),
                            definitionText(toJson(level)));
    }
    /// Starts the play scene on `level` (written as a fixture first).
    void start(const LevelData& level, int number = 1) {
        writeLevel(number, level);
        Prefs::setUnlockedLevel(number);
        Prefs::setPlayedLevel(number);
        world.loadSceneNow(kGamePlaySceneName);
    }

    Levelhandler& flow() { return *Levelhandler::_Instance; }
    WheelController* wheel() { return WheelController::Instance.get(); }
    GamePlayHandler& hud() { return *GamePlayHandler::Instance; }
    GameManager& registry() { return *GameManager::Instance; }
    int parts() { return wheel() ? int(wheel()->_Parts.size()) : 0; }
    RingPart& ring(int index) { return *wheel()->_Parts[size_t(index)]->getComponent<RingPart>(); }
    pw::GameObject& part(int index) { return *wheel()->_Parts[size_t(index)]; }

    /// Waits for a waiting pin and for the wheel to have grown in.
    bool ready() {
        return runUntil([&] { return Levelhandler::_Instance && flow().waitingPin() && wheel(); }) &&
               (seconds(1.f), flow().waitingPin() != nullptr);
    }

    /// Taps once at pixel height `y` (and lets the frame run).
    void tap(float y = 200) { tapAt({360, y}); }

    /// The angle between where part `index` will be after the pin's flight and the launch direction.
    float aimError(int index, float offset = 0) { return aimErrorOf(*wheel(), index, offset); }

    /// Throws the waiting pin so that it strikes part `index` (`offset`
    /// degrees off its middle); returns the pin.
    pw::Handle<pw::GameObject> throwAt(int index, float offset = 0, float tolerance = 0) {
        if (tolerance <= 0) tolerance = std::min(6.f, 90.f / float(parts()));
        if (!runUntil([&] { return flow().waitingPin() && std::abs(aimError(index, offset)) < tolerance; },
                      10)) {
            ADD_FAILURE() << "part " << index << " never came round";
            return {};
        }
        pw::Handle<pw::GameObject> pin(flow().waitingPin());
        tap();
        ++throws;
        return pin;
    }

    /// Throws at part `index` and runs until the pin's first contact is judged.
    pw::Handle<pw::GameObject> hit(int index, float offset = 0, float tolerance = 0) {
        pw::Handle<pw::GameObject> pin = throwAt(index, offset, tolerance);
        EXPECT_TRUE(runUntil(
            [&] {
                return !pin ||
                       (pin->getComponent<PinHandler>() && pin->getComponent<PinHandler>()->collided());
            },
            2))
            << "the pin never struck anything";
        frame();
        return pin;
    }

    /// The index of a part that still waits for a pin and holds no pickup, or -1.
    int freePart(bool withoutPickup = true) {
        for (int i = 0; i < parts(); ++i) {
            if (ring(i)._HasCollided) continue;
            if (withoutPickup && part(i).transform().find("CoinHolder")->childCount() > 0) continue;
            return i;
        }
        if (withoutPickup) return freePart(false);
        return -1;
    }
    /// The parts whose "CoinHolder" holds `pickup` ("CoinObj(Clone)", "PowerObj(Clone)").
    std::vector<int> partsHolding(const char* pickup) {
        std::vector<int> out;
        for (int i = 0; i < parts(); ++i)
            if (part(i).transform().find(std::string("CoinHolder/") + pickup)) out.push_back(i);
        return out;
    }
    int heldPart() {
        for (int i = 0; i < parts(); ++i)
            if (ring(i)._HasCollided) return i;
        return -1;
    }
};

}  // namespace playtest
