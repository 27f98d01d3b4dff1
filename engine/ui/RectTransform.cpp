/*
 * Turns anchors, pivot, sizeDelta and the object's transform into a Placement: a rectangle around
 * the pivot and a matrix to canvas units. placementOf climbs to the nearest canvas by recursion,
 * and childPlacement adds one level at a time on the way back down. The rectangle, size and screen
 * queries all go through it. No placement is stored, so a query walks the parents again and
 * follows changes made since the last one.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/World.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace pw::ui {

namespace {

// These defaults describe an object without a RectTransform, a full stretch, and differ from
// RectTransform's own centred 100×100.
struct RectSettings {
    glm::vec2 anchorMin{0}, anchorMax{1}, pivot{0.5f}, sizeDelta{0};
};

RectSettings settingsOf(const RectTransform* rt) {
    if (rt) return {rt->anchorMin, rt->anchorMax, rt->pivot, rt->sizeDelta};
    return {};
}

// The first two columns are the rotated x and y axes with z dropped, so a turn of 60° about y
// halves the width. The third column puts the local origin, which is the pivot, at pivotPosition.
glm::mat3 localMatrix(const Transform& t, glm::vec2 pivotPosition) {
    // The rotation's projection onto the screen plane, then the scale.
    const glm::mat3 r = glm::mat3_cast(t.localRotation());
    const glm::vec3 s = t.localScale();
    glm::mat3 m(1);
    m[0] = glm::vec3(glm::vec2(r[0]) * s.x, 0);
    m[1] = glm::vec3(glm::vec2(r[1]) * s.y, 0);
    m[2] = glm::vec3(pivotPosition, 1);
    return m;
}

}  // namespace

void Placement::corners(glm::vec2 out[4]) const {
    const glm::vec2 c[4] = {local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(toCanvas * glm::vec3(c[i], 1));
}

// The bounds start from a real corner; starting from zero would always include the canvas origin.
Rect Placement::canvasBounds() const {
    glm::vec2 c[4];
    corners(c);
    Rect r{c[0], c[0]};
    for (const glm::vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

bool Placement::contains(glm::vec2 canvasPoint) const {
    // The point is taken back into local space, where the rectangle is unrotated. A matrix with no
    // area has no inverse, so it is ruled out first.
    const float det = glm::determinant(toCanvas);
    if (std::abs(det) < 1e-12f) return false;  // scaled to nothing
    const glm::vec2 p = glm::vec2(glm::inverse(toCanvas) * glm::vec3(canvasPoint, 1));
    return local.contains(p);
}

Canvas* canvasOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) return c;
    return nullptr;
}

Placement childPlacement(const GameObject& child, const Placement& parent) {
    return childPlacement(child, child.getComponent<RectTransform>(), parent);
}

Placement childPlacement(const GameObject& child, const RectTransform* rect, const Placement& parent) {
    const RectSettings s = settingsOf(rect);
    const glm::vec2 parentSize = parent.local.size();
    const glm::vec2 aMin = parent.local.min + s.anchorMin * parentSize;
    const glm::vec2 aMax = parent.local.min + s.anchorMax * parentSize;
    // In a 400-wide parent, anchors 0.25 and 0.75 span 200; with sizeDelta 20 the width is 220. A
    // pivot of 0.25 then makes local x run from -55 to 165.
    const glm::vec2 size = (aMax - aMin) + s.sizeDelta;
    const glm::vec2 pivotPosition =
        glm::mix(aMin, aMax, s.pivot) + glm::vec2(child.transform().localPosition());
    Placement p;
    p.local = {-s.pivot * size, (glm::vec2(1) - s.pivot) * size};
    // The parent's matrix goes on the left, so its rotation and scale also act on the child's
    // offset.
    p.toCanvas = parent.toCanvas * localMatrix(child.transform(), pivotPosition);
    p.canvas = parent.canvas;
    return p;
}

Placement placementOf(const GameObject& object) {
    const ElementParts parts = partsOf(object);
    // A canvas ends the recursion with its corner at (0, 0) and an identity matrix; its own
    // transform plays no part.
    if (parts.canvas) {
        Placement p;
        p.local = {{0, 0}, parts.canvas->size()};
        p.canvas = parts.canvas;
        return p;
    }
    const Transform* parent = object.transform().parent();
    // A root without a canvas gets a zero-sized parent, so its size comes from sizeDelta alone and
    // canvas stays null.
    return childPlacement(object, parts.rect, parent ? placementOf(parent->gameObject()) : Placement{});
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform().localPosition());
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
    // z is kept, as only x and y carry the anchored position.
    const glm::vec3 l = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, l.z});
}

void RectTransform::stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The position below uses the current pivot, so set the pivot before calling. Insets of 10 and
    // 30 with pivot 0.5 give x = 5 - 15 = -10.
    sizeDelta = -(insetMin + insetMax);
    // The pivot sits at insetMin + pivot × (parent size − insets), the anchor
    // reference at pivot × parent size:
    setAnchoredPosition(insetMin * (glm::vec2(1) - pivot) - insetMax * pivot);
}

Rect RectTransform::rect() const {
    return placementOf(gameObject()).local;
}

void RectTransform::setSize(glm::vec2 size) {
    // Going from 220 to 300 wide adds 80 to sizeDelta. The anchors stay, so a stretched element
    // still changes size with its parent later.
    sizeDelta += size - rect().size();
}

Placement RectTransform::placement() const {
    return placementOf(gameObject());
}

Rect RectTransform::canvasRect() const {
    return placement().canvasBounds();
}

Rect RectTransform::screenRect() const {
    const Placement p = placement();
    const float scale = p.canvas ? p.canvas->scaleFactor() : 1.f;
    const Rect r = p.canvasBounds();
    return {r.min * scale, r.max * scale};
}

glm::vec2 RectTransform::screenPosition() const {
    const Placement p = placement();
    const float scale = p.canvas ? p.canvas->scaleFactor() : 1.f;
    // The third column is the image of the local origin, which is the pivot.
    return glm::vec2(p.toCanvas[2]) * scale;
}

Canvas* RectTransform::canvas() const {
    return canvasOf(gameObject());
}

void RectTransform::describe(nlohmann::json& out) const {
    const Rect r = screenRect();
    out["rect"] = {r.min.x, r.min.y, r.max.x, r.max.y};
}

GameObject& createElement(World& world, const std::string& name, GameObject& parent, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size) {
    GameObject& g = world.createObject(name, &parent.transform());
    auto& rect = g.addComponent<RectTransform>();
    // The pivot keeps its default of 0.5, so `position` places the element's centre.
    rect.setAnchor(anchor);
    rect.sizeDelta = size;
    rect.setAnchoredPosition(position);
    return g;
}

}  // namespace pw::ui
