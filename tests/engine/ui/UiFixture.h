#pragma once
// A World with the UI system and one 720 × 1280 canvas (one canvas unit per
// pixel), with helpers to build elements and to tap and drag the pointer.

#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pw::ui::test {

class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        ui = &world.addSystem(std::make_unique<UiSystem>(world));
        canvasObject = &world.createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
    }

    /// An element of `size` with its pivot at `position` from the parent's centre.
    GameObject& element(const std::string& name, glm::vec2 position, glm::vec2 size,
                        GameObject* parent = nullptr, bool withImage = true) {
        GameObject& g = world.createObject(name, &(parent ? *parent : *canvasObject).transform());
        auto& rt = g.addComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.setAnchoredPosition(position);
        if (withImage) g.addComponent<Image>();
        return g;
    }

    /// The screen pixel of a point given from the canvas centre.
    static glm::vec2 px(glm::vec2 fromCentre) { return glm::vec2(360, 640) + fromCentre; }

    void frame() { world.runFrame(1 / 60.f); }
    void press(glm::vec2 at) {
        world.input().press(at);
        frame();
    }
    void moveTo(glm::vec2 at) {
        world.input().move(at);
        frame();
    }
    void release(glm::vec2 at) {
        world.input().release(at);
        frame();
    }
    void tap(glm::vec2 at) {
        press(at);
        release(at);
    }
    /// Presses at `from`, moves in `steps` frames to `to`, releases there.
    void drag(glm::vec2 from, glm::vec2 to, int steps) {
        press(from);
        for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (float(i) / float(steps)));
        release(to);
    }

    World world;
    UiSystem* ui = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace pw::ui::test
