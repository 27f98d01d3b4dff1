#pragma once
// A headless World with the UI and tween systems, the game's stores in a
// private folder, and the play display built as the play scene builds it.

#include "engine/object/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiSystem.h"
#include "game/core/CoreFixtures.h"
#include "game/play/GamePlayHandler.h"
#include "game/scenes/GamePlayHud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace hudtest {

class HudTest : public ::testing::Test {
  protected:
    HudTest() : stores(folder) {
        world.input().setScreenSize({720, 1280});
        ui = &world.addSystem(std::make_unique<pw::ui::UiSystem>(world));
        world.addSystem(std::make_unique<pw::TweenSystem>(world));
    }

    GamePlayHandler& buildHud(pw::Handle<pw::GameObject> levelFlow = {}) {
        hudRoot = &buildGamePlayHud(world, levelFlow);
        return *hudRoot->getComponent<GamePlayHandler>();
    }

    void frame() { world.runFrame(1 / 60.f); }
    /// Runs whole frames until `seconds` of game time have passed since the call.
    void run(float seconds) {
        const double until = world.clock().time + seconds - 1e-4;
        while (world.clock().time < until) frame();
    }

    static std::string textOf(const pw::GameObject* object) {
        const auto* text = object ? object->getComponent<pw::ui::Text>() : nullptr;
        return text ? text->text : "<no text>";
    }
    static std::string textOf(const pw::Handle<pw::ui::Text>& text) {
        return text ? text->text : "<no text>";
    }
    /// The number written on a level indicator.
    static std::string numberOn(const pw::Handle<pw::GameObject>& indicator) {
        return indicator && indicator->transform().childCount()
                   ? textOf(&indicator->transform().child(0)->gameObject())
                   : "<none>";
    }
    static glm::vec4 colourOf(const pw::GameObject* object) {
        const auto* look = object ? object->getComponent<pw::Colorable>() : nullptr;
        return look ? look->color() : glm::vec4(-1);
    }

    coretest::TempFolder folder;
    coretest::StoresInFolder stores;
    pw::World world;
    pw::ui::UiSystem* ui = nullptr;
    pw::GameObject* hudRoot = nullptr;
};

inline constexpr glm::vec4 kGreen{0, 1, 0, 1};
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};

}  // namespace hudtest
