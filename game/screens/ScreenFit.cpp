/*
 * Scales the content by the canvas height left between the margins: with Height 640 and Margin 96,
 * a canvas 720 high gives 528 / 640 = 0.825.
 */
#include "game/screens/ScreenFit.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void ScreenFit::fit() {
    const pw::ui::Canvas* canvas = pw::ui::canvasOf(gameObject());
    if (!canvas) return;
    const glm::vec2 size = canvas->size();
    if (size == fittedTo_) return;
    fittedTo_ = size;
    const float room = size.y - 2 * Margin;
    transform().setLocalScale(glm::vec3(std::clamp(room / Height, 0.1f, 1.f)));
}
