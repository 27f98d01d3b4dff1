/*
 * Keeps one number inside the slider's range and mirrors it in the anchors of the fill and the
 * handle. A pointer position goes through dragTo to a 0…1 fraction, then through setValue to
 * setValueWithoutNotify, the one place that writes value_ and refreshes the visuals. Listeners are
 * told only by setValue, after the visuals are up to date.
 */
#include "engine/ui/Slider.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace pw::ui {

// The ends may be given in either order, so they are sorted first: std::clamp needs lo <= hi. NaN
// or infinity becomes the lower end.
float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    refreshVisuals();
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    if (value_ == before) return;
    const float now = value_;
    // Copies, so a listener may add targets or replace the callback while the calls run.
    const auto targets = targets_;
    const auto callback = onValueChanged;
    for (const auto& t : targets) t(now);
    if (callback) callback(now);
}

float Slider::normalizedValue() const {
    // The span keeps its sign, so swapped ends work: from 10 to 0, a value of 7.5 gives -2.5 / -10
    // = 0.25.
    const float span = maxValue - minValue;
    return span == 0 ? 0.f : std::clamp((value_ - minValue) / span, 0.f, 1.f);
}

void Slider::dragTo(glm::vec2 pixel) {
    const Placement p = placementOf(gameObject());
    const float scale = p.canvas ? p.canvas->scaleFactor() : 1.f;
    // A flattened element (a zero scale, say) has no inverse to map the pointer with.
    if (std::abs(glm::determinant(p.toCanvas)) < 1e-12f) return;
    const glm::vec2 local = glm::vec2(glm::inverse(p.toCanvas) * glm::vec3(pixel / scale, 1));
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float size = p.local.size()[axis];
    if (size <= 0) return;
    float t = std::clamp((local[axis] - p.local.min[axis]) / size, 0.f, 1.f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::refreshVisuals() {
    const float t = normalizedValue();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        // A reversed fill grows from the far end: t = 0.25 spans 0.75 to 1.
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
    }
}

void Slider::describe(nlohmann::json& out) const {
    out["value"] = value_;
}

}  // namespace pw::ui
