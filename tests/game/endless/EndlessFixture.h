#pragma once
// The endless scene run headless for the tests: a World with physics and
// tweens, the game's stores in a private folder and an endless definition
// written as a fixture. The wheel can be held still so that a pin lands at
// a chosen angle, and the waiting pin painted in a chosen colour.
#include "game/core/CoreFixtures.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/time/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/DefinitionFiles.h"
#include "game/play/InfiniteLevelScoreHandler.h"
#include "game/play/InfiniteWheelHandler.h"
#include "game/play/PartLooks.h"
#include "game/play/PinHandler.h"
#include "game/scenes/InfiniteModeScene.h"

#include "support/FrameSteps.h"

#include <gtest/gtest.h>

#include <functional>

namespace endlesstest {

inline const glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1};
inline const glm::vec4 kBlue{0.1f, 0.2f, 0.9f, 1};

/// Stage k turns at 10 × k degrees a second; stage 3 changes direction every 2 s.
inline InfinteModeData stagedDefinition() {
    InfinteModeData data;
    for (int k = 0; k < 12; ++k) {
        InfinteModeproperties stage;
        stage.WheelSpeed = 10.f * float(k);
        stage.RepeatingtimeToChangeDirection = k == 3 ? 2.f : 0.f;
        data._InfinteModeLevels.push_back(stage);
    }
    return data;
}

struct EndlessScene : pwtest::FrameSteps<EndlessScene> {
    coretest::TempFolder folder;
    coretest::StoresInFolder stores{folder};
    pw::World world;

    explicit EndlessScene(uint32_t seed = 1) {
        pw::Random::seed(seed);
        world.addSystem(std::make_unique<pw::PhysicsSystem>());
        pw::tweens();
        world.input().setScreenSize({720, 1280});
        setAssetsRoot(folder.file("assets"));
        world.registerScene(kInfiniteModeSceneName, buildInfiniteModeScene);
    }
    ~EndlessScene() { setAssetsRoot(""); }

    void start(const InfinteModeData& definition = stagedDefinition()) {
        coretest::writeFile(definitionFile(assetsRoot(), kEndlessAssetPath), definitionText(toJson(definition)));
        world.loadSceneNow(kInfiniteModeSceneName);
    }

    InfiniteWheelHandler& wheel() { return *InfiniteWheelHandler::Instance; }
    InfiniteLevelScoreHandler& score() { return *InfiniteLevelScoreHandler::_instance; }
    pw::GameObject* waitingPin() { return InfiniteWheelHandler::Instance ? wheel().waitingPin() : nullptr; }
    pw::GameObject& named(const char* name) {
        pw::GameObject* found = world.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    /// Runs until the first pin waits at the launch point, then holds the wheel still.
    bool ready() {
        if (!runUntil([&] { return waitingPin() != nullptr; })) return false;
        wheel().Direction = 0;
        return true;
    }


    /// Throws the waiting pin in `colour` so that it lands at `angle` of the
    /// still wheel (the angle its landing records); returns the pin once its
    /// first contact is judged.
    pw::Handle<pw::GameObject> throwAt(float angle, glm::vec4 colour) {
        pw::GameObject* pin = waitingPin();
        EXPECT_NE(pin, nullptr) << "no pin waits";
        if (!pin) return {};
        PartLooks::paintPin(*pin, colour);
        wheel().transform().setLocalEulerAngles({0, -angle, 0});
        pw::Handle<pw::GameObject> thrown(pin);
        tapAt({360, 300});
        EXPECT_TRUE(runUntil(
            [&] { return !thrown || thrown->getComponent<PinHandler>()->collided(); }, 2))
            << "the pin never struck anything";
        frame();
        return thrown;
    }
};

}  // namespace endlesstest
