#pragma once
// The root of a UI tree. Everything under a Canvas is laid out in canvas
// units on a reference resolution of 720 × 1280 and scaled to the screen:
//
//   scale = 2^lerp(log2(screen.x / 720), log2(screen.y / 1280), matchWidthOrHeight)
//
// With the default match of 0.5 a screen of the reference aspect scales
// exactly (1080 × 1920 → 1.5), a wider or taller one is matched half by
// width and half by height. The canvas rectangle runs from (0, 0) at the
// bottom-left pixel to screen ÷ scale; one canvas unit is `scale` pixels.
// Canvases draw in ascending sortOrder (ties: the order they were enabled),
// so a higher sortOrder draws, and is hit, on top. A canvas always covers the
// whole screen: a RectTransform on its own object is ignored, and a canvas
// inside another one is a root of its own.

#include "engine/ui/Element.h"

#include <glm/vec2.hpp>

namespace pw::ui {

class Canvas : public Behaviour<Canvas, Element> {
  public:
    ElementKind elementKind() const override { return ElementKind::Canvas; }
    glm::vec2 referenceResolution{720, 1280};
    /// 0 matches width, 1 matches height, in between blends logarithmically.
    float matchWidthOrHeight = 0.5f;
    /// Scale so that the whole reference rectangle fits the screen (the
    /// smaller of the two ratios), whatever matchWidthOrHeight says: a
    /// layout made for the reference never leaves the screen or overlaps.
    bool fitInside = false;
    int sortOrder = 0;

    /// Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    /// The canvas size in canvas units.
    glm::vec2 size() const;
    /// The screen in pixels (the World's input screen size).
    static glm::vec2 screenSize();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace pw::ui
