/*
 * Smooths the unscaled frame time each update, then writes it to the label and resizes the label
 * for the current screen. Smoothing continues even while there is no label.
 */
#include "game/screens/FpsDisplay.h"

#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

void FpsDisplay::awake() {
    pw::claimPersistentSingleton(Instance, *this);
}

std::string FpsDisplay::format(float deltaTime) {
    // A time of zero, as before the first update, shows 0 fps instead of dividing by zero.
    const float fps = deltaTime > 0 ? 1 / deltaTime : 0;
    return fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000, fps);
}

void FpsDisplay::update() {
    // The value climbs from 0: steady 16 ms frames give 1.6 ms, then 3.04 ms.
    deltaTime += (pw::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    pw::ui::Text* label = Label.get();
    if (!label) return;
    label->setText(format(deltaTime));
    // In pixels: a strip 2 % of the screen high, text 2/75 of its height.
    const glm::vec2 screen = pw::World::current().input().screenSize();
    const pw::ui::Canvas* canvas = pw::ui::canvasOf(label->gameObject());
    const float perUnit = canvas ? canvas->scaleFactor() : 1;
    const int height = int(screen.y);
    // Whole pixels first, then canvas units: a 1920 pixel high screen gives 51 pixels, which is
    // 25.5 units at a scale factor of 2.
    label->fontSize = float(2 * height / 75) / perUnit;
    if (auto* rect = label->gameObject().getComponent<pw::ui::RectTransform>())
        rect->sizeDelta = {screen.x / perUnit, float(2 * height / 100) / perUnit};
}
