#pragma once
// The rectangle of a UI element inside its parent's rectangle. The element's
// anchors are fractions of the parent rectangle (anchorMin = anchorMax is a
// point, apart is a stretch); its size is the anchors' span plus sizeDelta;
// its pivot (a fraction of its own size) sits at the anchor reference point
// lerp(anchorMin, anchorMax, pivot) plus anchoredPosition.
//
// anchoredPosition IS the object's Transform localPosition x and y, so a
// tween or any code moving the local position moves the element; the local
// scale and the rotation (projected onto the screen plane) apply about the
// pivot. An object under a canvas without a RectTransform behaves as one
// stretched over its parent with its local position as offset.
//
// Everything is in canvas units (see Canvas.h); screen pixels are canvas
// units × the canvas scale, from the bottom-left corner. With centred
// anchors and pivots all the way up (and the canvas object at the origin),
// an element's Transform position is its pivot in canvas units from the
// canvas centre, so world positions of two elements compare directly; in
// general ask screenPosition().

#include "engine/ui/Element.h"

#include <glm/glm.hpp>

#include <string>

namespace pw {
class GameObject;
}

namespace pw::ui {

class Canvas;

struct Rect {
    glm::vec2 min{0}, max{0};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    bool operator==(const Rect&) const = default;
};

/// Where an element sits: its own rectangle relative to its pivot, and the
/// map from that space to canvas units.
struct Placement {
    Rect local;
    glm::mat3 toCanvas{1};
    Canvas* canvas = nullptr;
    /// The four corners (bottom-left, bottom-right, top-right, top-left) in canvas units.
    void corners(glm::vec2 out[4]) const;
    /// Axis-aligned bounds in canvas units.
    Rect canvasBounds() const;
    /// True when the canvas point lies inside the rectangle.
    bool contains(glm::vec2 canvasPoint) const;
};

class RectTransform : public Behaviour<RectTransform, Element> {
  public:
    ElementKind elementKind() const override { return ElementKind::Rect; }
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100, 100};

    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 p);
    /// Anchors both at `anchor` (a point), pivot kept.
    void setAnchor(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
    /// Stretches over the parent with these insets (canvas units).
    void stretch(glm::vec2 insetMin = {0, 0}, glm::vec2 insetMax = {0, 0});

    /// The rectangle relative to the pivot (needs the parent's size).
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    /// Sets the size by adjusting sizeDelta.
    void setSize(glm::vec2 size);

    Placement placement() const;
    /// Axis-aligned bounds in canvas units / in screen pixels.
    Rect canvasRect() const;
    Rect screenRect() const;
    /// The pivot's place in pixels (where a tap lands on the element's centre
    /// when the pivot is 0.5).
    glm::vec2 screenPosition() const;
    Canvas* canvas() const;

    /// Adds "rect": [xMin, yMin, xMax, yMax] in pixels.
    void describe(nlohmann::json& out) const override;
};

/// The placement of any object in a UI tree (with or without a RectTransform).
Placement placementOf(const GameObject& object);
/// The placement of a child given its parent's, for walks down the tree.
Placement childPlacement(const GameObject& child, const Placement& parent);
/// The same with the child's RectTransform (or nullptr) already at hand.
Placement childPlacement(const GameObject& child, const RectTransform* rect, const Placement& parent);
/// The nearest Canvas at or above the object, or nullptr.
Canvas* canvasOf(const GameObject& object);

/// A new UI element under `parent`: a RectTransform anchored at `anchor`
/// (both anchors at one point), `position` from it and `size` big.
GameObject& createElement(World& world, const std::string& name, GameObject& parent, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size);

}  // namespace pw::ui
