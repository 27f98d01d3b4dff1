/*
 * Lays a 3D object over a UI element: each late update compares the element's rectangle and the
 * screen size, packed into one key, with the last placement, and moves and scales the object only
 * when they differ.
 */
#include "game/screens/PreviewSlot.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

void PreviewSlot::onEnable() {
    // A real key ends in a positive screen height, so -1 matches none and the object is placed
    // afresh.
    placedFor_ = glm::vec4(-1);
    place();
}

void PreviewSlot::lateUpdate() {
    place();
}

void PreviewSlot::place() {
    pw::GameObject* target = Target.get();
    const pw::Camera* camera = pw::Camera::main();
    const auto* rect = gameObject().getComponent<pw::ui::RectTransform>();
    if (!target || !camera || !rect) return;
    const pw::ui::Rect slot = rect->screenRect();
    const glm::vec2 screen = camera->screenSize();
    const glm::vec4 key{slot.center(), slot.size().x * 1e4f + slot.size().y, screen.y + screen.x * 1e-4f};
    if (key == placedFor_ || screen.y <= 0) return;
    placedFor_ = key;
    target->transform().setPosition(camera->screenToWorld({slot.center(), Distance}));
    const float viewHeight = 2 * Distance * std::tan(glm::radians(camera->fieldOfView) / 2);
    // Scene units per pixel at that distance.
    const float unit = viewHeight / screen.y;
    // With Height 2, Width 1 and a slot 300 pixels high and 100 wide, the ratios are 150 and 100;
    // the smaller wins, so neither side overflows.
    target->transform().setLocalScale(glm::vec3(unit * std::min(slot.size().y / Height, slot.size().x / Width)));
    if (FaceCamera) target->transform().setRotation(camera->transform().rotation());
}
