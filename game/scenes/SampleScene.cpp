/*
 * Builds a root with a spinning, frame-counting component and a text child parented to it, so the
 * child is carried round; both components report their state as JSON.
 */
#include "game/scenes/SampleScene.h"

#include <nlohmann/json.hpp>

void SampleSpinner::update() {
    ++frames;
    // Scaled by frame time: at 90 degrees per second, a 0.1 s frame turns 9 degrees.
    transform().rotate({0, 0, degreesPerSecond * pw::Time::deltaTime()});
}

void SampleSpinner::describe(nlohmann::json& out) const {
    out["frames"] = frames;
}

void SampleLabel::describe(nlohmann::json& out) const {
    out["text"] = text;
}

void buildSampleScene(pw::World& world) {
    pw::GameObject& root = world.createObject("Sample");
    root.addComponent<SampleSpinner>();
    pw::GameObject& label = world.createObject("Label", &root.transform());
    label.transform().setLocalPosition({0, 2, 0});
    label.addComponent<SampleLabel>().text = "pinwheel";
}
