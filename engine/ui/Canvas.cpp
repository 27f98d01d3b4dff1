/*
 * Turns the screen size into a scale and a canvas size, and keeps the canvas registered with the
 * UiSystem while enabled. Nothing is cached, so a resized screen counts from the next call.
 */
#include "engine/ui/Canvas.h"

#include "engine/object/World.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace pw::ui {

glm::vec2 Canvas::screenSize() {
    return World::exists() ? World::current().input().screenSize() : glm::vec2(720, 1280);
}

float Canvas::scaleFactor() const {
    // The floor of 1 keeps the ratios and their logarithms finite.
    const glm::vec2 screen = glm::max(screenSize(), glm::vec2(1));
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1));
    if (fitInside) return std::min(screen.x / ref.x, screen.y / ref.y);
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    const float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
    // A 1440 × 1280 screen on 720 × 1280 at match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

glm::vec2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

void Canvas::onEnable() {
    if (UiSystem* ui = UiSystem::find()) ui->add(*this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = UiSystem::find()) ui->remove(*this);
}

}  // namespace pw::ui
