#pragma once
// A slider: a value between minValue and maxValue shown by a fill rectangle
// (its anchorMax along the slider's axis follows the value) and a handle
// (both its anchors follow it). The player sets it by pressing on the
// slider (on a raycast-target Image of it or of its children) and dragging:
// the value follows the pointer's place along the slider's rectangle,
// clamped to the ends. Game code sets it with setValue; onValueChanged and
// the member targets hear every change, from either.

#include "engine/ui/Element.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

#include <functional>
#include <vector>

namespace pw::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour<Slider, Element> {
  public:
    ElementKind elementKind() const override { return ElementKind::Slider; }
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    std::function<void(float)> onValueChanged;

    template <class T>
    void addTarget(T& target, void (T::*method)(float)) {
        targets_.emplace_back(target, method);
    }

    float value() const { return value_; }
    /// Clamps (and rounds with wholeNumbers); reports a change.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value as 0…1 between the ends.
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    /// Sets the value from a pointer at `pixel` (what a press and a drag do).
    void dragTo(glm::vec2 pixel);
    /// Moves the fill and the handle to the value.
    void refreshVisuals();

    void onEnable() override { refreshVisuals(); }
    /// Adds "value".
    void describe(nlohmann::json& out) const override;

  private:
    float clampValue(float v) const;
    std::vector<MemberCall<float>> targets_;
    float value_ = 0;
};

}  // namespace pw::ui
