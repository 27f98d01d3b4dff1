#include "engine/ui/UiSystem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollViewPaged.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pw::ui {

namespace {

using Clip = std::optional<Rect>;

bool visibleChild(const GameObject& g) {
    return g.activeSelf() && !g.isBeingDestroyed();
}

/// Pre-order walk of a canvas tree: visit(object, parts, placement, clip).
/// Nested canvases are left to their own walk.
template <class Visit>
void walk(const GameObject& object, const ElementParts& parts, const Placement& p, const Clip& clip,
          Visit& visit) {
    visit(object, parts, p, clip);
    Clip inner = clip;
    if (parts.mask && parts.mask->enabled()) {
        const Rect b = p.canvasBounds();
        inner = clip ? Rect{glm::max(clip->min, b.min), glm::min(clip->max, b.max)} : b;
    }
    for (const Transform* t : object.transform().children()) {
        const GameObject& child = t->gameObject();
        if (!visibleChild(child)) continue;
        const ElementParts childParts = partsOf(child);
        if (childParts.canvas) continue;
        walk(child, childParts, childPlacement(child, childParts.rect, p), inner, visit);
    }
}

template <class Visit>
void walkCanvas(const Canvas& canvas, Visit& visit) {
    const GameObject& root = canvas.gameObject();
    walk(root, partsOf(root), placementOf(root), Clip{}, visit);
}

/// Children first: each element's size fitter, then its layout group, so
/// that a group sees its children's final sizes. A group that sets its
/// children's sizes lays out their own children again.
void layOut(const GameObject& object, const ElementParts& parts) {
    for (const Transform* t : object.transform().children()) {
        const GameObject& child = t->gameObject();
        if (!visibleChild(child)) continue;
        const ElementParts childParts = partsOf(child);
        if (!childParts.canvas) layOut(child, childParts);
    }
    if (parts.fitter && parts.fitter->enabled()) parts.fitter->apply();
    if (LayoutGroup* g = parts.layout) {
        g->apply();
        if (g->controlChildWidth || g->controlChildHeight)
            for (RectTransform* child : g->layoutChildren())
                if (LayoutGroup* inner = partsOf(child->gameObject()).layout) inner->apply();
    }
}

/// Clips an axis-aligned quad to `clip` (pixels); false when nothing is left.
/// Rotated quads are kept whole while they overlap.
bool clipQuad(Quad2D& q, const Rect& clip) {
    glm::vec2 lo = q.corners[0], hi = q.corners[0];
    for (const glm::vec2& c : q.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    if (hi.x <= clip.min.x || lo.x >= clip.max.x || hi.y <= clip.min.y || lo.y >= clip.max.y) return false;
    const float eps = 1e-3f;
    const bool axisAligned = std::abs(q.corners[0].y - q.corners[1].y) < eps &&
                             std::abs(q.corners[1].x - q.corners[2].x) < eps &&
                             q.corners[0].x < q.corners[1].x && q.corners[1].y < q.corners[2].y;
    if (!axisAligned) return true;
    const glm::vec2 size = hi - lo;
    const glm::vec2 cMin = glm::max(lo, clip.min), cMax = glm::min(hi, clip.max);
    const glm::vec2 uvSpan = q.uvMax - q.uvMin;
    const glm::vec2 uvMin = q.uvMin + uvSpan * (cMin - lo) / size;
    const glm::vec2 uvMax = q.uvMin + uvSpan * (cMax - lo) / size;
    q.corners[0] = cMin;
    q.corners[1] = {cMax.x, cMin.y};
    q.corners[2] = cMax;
    q.corners[3] = {cMin.x, cMax.y};
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    return true;
}

glm::vec2 toPixels(const glm::mat3& m, glm::vec2 local, float scale) {
    return glm::vec2(m * glm::vec3(local, 1)) * scale;
}

template <class T>
void eraseHandle(std::vector<Handle<T>>& list, const T& item) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Handle<T>& h) { return !h || h.get() == &item; }),
        list.end());
}

template <class T>
void addHandle(std::vector<Handle<T>>& list, T& item) {
    eraseHandle(list, item);
    list.emplace_back(&item);
}

}  // namespace

UiSystem::UiSystem(World& world, bool graphics) : world_(world), graphics_(graphics) {
    if (graphics_) batch_ = std::make_unique<Batch2D>();
}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::find() {
    return World::exists() ? World::current().system<UiSystem>() : nullptr;
}

void UiSystem::add(Canvas& c) {
    addHandle(canvases_, c);
}
void UiSystem::remove(Canvas& c) {
    eraseHandle(canvases_, c);
}
void UiSystem::add(Button& b) {
    addHandle(buttons_, b);
}
void UiSystem::remove(Button& b) {
    eraseHandle(buttons_, b);
}
void UiSystem::add(ScrollViewPaged& s) {
    addHandle(views_, s);
}
void UiSystem::remove(ScrollViewPaged& s) {
    eraseHandle(views_, s);
}

std::vector<Canvas*> UiSystem::canvasesInOrder() const {
    std::vector<Canvas*> out;
    for (const auto& h : canvases_)
        if (Canvas* c = h.get(); c && c->isActiveAndEnabled() && !c->gameObject().isBeingDestroyed())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

GameObject* UiSystem::hitTest(glm::vec2 pixel) const {
    const GameObject* hit = nullptr;
    for (Canvas* canvas : canvasesInOrder()) {
        const glm::vec2 point = pixel / canvas->scaleFactor();
        auto visit = [&](const GameObject& object, const ElementParts& parts, const Placement& p,
                         const Clip& clip) {
            const auto targets = [](const Graphic* g) { return g && g->enabled() && g->raycastTarget; };
            if (!targets(parts.image) && !targets(parts.text)) return;
            if (clip && !clip->contains(point)) return;
            if (p.contains(point)) hit = &object;
        };
        walkCanvas(*canvas, visit);
    }
    return const_cast<GameObject*>(hit);
}

bool UiSystem::pointerOverUi() const {
    return hitTest(world_.input().pointerPosition()) != nullptr;
}

bool UiSystem::pressByName(std::string_view name) {
    // The topmost of the buttons so named: the last in draw order.
    Button* chosen = nullptr;
    for (Canvas* canvas : canvasesInOrder()) {
        auto visit = [&](const GameObject& object, const ElementParts& parts, const Placement&, const Clip&) {
            if (Button* b = parts.button; b && b->enabled() && b->interactable() && object.name() == name)
                chosen = b;
        };
        walkCanvas(*canvas, visit);
    }
    // Buttons outside any canvas are still buttons to the automation.
    if (!chosen)
        for (const auto& h : buttons_)
            if (Button* b = h.get(); b && b->gameObject().name() == name && b->interactable()) chosen = b;
    return chosen && chosen->press();
}

void UiSystem::layoutNow() {
    for (Canvas* canvas : canvasesInOrder()) layOut(canvas->gameObject(), partsOf(canvas->gameObject()));
}

std::vector<UiDraw> UiSystem::drawList() const {
    std::vector<UiDraw> out;
    for (Canvas* canvas : canvasesInOrder()) {
        const float scale = canvas->scaleFactor();
        auto emit = [&](UiDraw d, const Clip& clip) {
            if (clip && !clipQuad(d.quad, Rect{clip->min * scale, clip->max * scale})) return;
            out.push_back(std::move(d));
        };
        auto visit = [&](const GameObject& object, const ElementParts& parts, const Placement& p,
                         const Clip& clip) {
            if (const Image* image = parts.image; image && image->enabled()) {
                const glm::vec4 color = image->drawColor();
                if (color.a > 0) {
                    const Rect area = image->drawnArea(p.local);
                    auto piece = [&](glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax) {
                        UiDraw d{image->texture, {}, &object};
                        const glm::vec2 local[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
                        for (int i = 0; i < 4; ++i) d.quad.corners[i] = toPixels(p.toCanvas, local[i], scale);
                        d.quad.uvMin = uvMin;
                        d.quad.uvMax = uvMax;
                        d.quad.color = color;
                        emit(std::move(d), clip);
                    };
                    const glm::vec4 b = image->border;
                    if (!image->texture || b == glm::vec4(0)) {
                        piece(area.min, area.max, {0, 0}, {1, 1});
                    } else {
                        // Borders shrink together when the element is smaller than both.
                        const glm::vec2 size = area.size();
                        const float fit = std::min({1.f, size.x / std::max(b.x + b.z, 1e-3f),
                                                    size.y / std::max(b.y + b.w, 1e-3f)});
                        const glm::vec2 tex(float(image->texture->width()), float(image->texture->height()));
                        const float xs[4] = {area.min.x, area.min.x + b.x * fit, area.max.x - b.z * fit, area.max.x};
                        const float ys[4] = {area.min.y, area.min.y + b.y * fit, area.max.y - b.w * fit, area.max.y};
                        const float us[4] = {0, b.x / tex.x, 1 - b.z / tex.x, 1};
                        const float vs[4] = {0, b.y / tex.y, 1 - b.w / tex.y, 1};
                        for (int row = 0; row < 3; ++row)
                            for (int col = 0; col < 3; ++col)
                                if (xs[col + 1] > xs[col] && ys[row + 1] > ys[row])
                                    piece({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                                          {us[col + 1], vs[row + 1]});
                    }
                }
            }
            if (const Text* text = parts.text; text && text->enabled()) {
                const glm::vec4 color = text->drawColor();
                if (color.a <= 0 || text->text.empty()) return;
                auto font = text->font();
                if (!font) return;
                // Laid out in the element's own space measured in pixels.
                const auto glyphs = font->layout(text->text, p.local.min * scale, p.local.max * scale,
                                                 text->alignment, text->lineSpacing, text->wrap);
                const auto& texture = font->texture();
                auto glyphPass = [&](glm::vec2 offset, glm::vec4 passColor) {
                    for (const GlyphQuad& g : glyphs) {
                        UiDraw d{texture, {}, &object};
                        const glm::vec2 local[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
                        for (int i = 0; i < 4; ++i)
                            d.quad.corners[i] = toPixels(p.toCanvas, local[i] / scale + offset, scale);
                        d.quad.uvMin = g.uvMin;
                        d.quad.uvMax = g.uvMax;
                        d.quad.color = passColor;
                        emit(std::move(d), clip);
                    }
                };
                if (text->shadowColor.a > 0)
                    glyphPass(text->shadowOffset, {glm::vec3(text->shadowColor), text->shadowColor.a * color.a});
                glyphPass({0, 0}, color);
            }
        };
        walkCanvas(*canvas, visit);
    }
    return out;
}

void UiSystem::cancelPress() {
    if (Button* b = pressButton_.get()) b->setHeld(false);
    pressing_ = false;
    pressButton_.reset();
    pressSlider_.reset();
    pressView_.reset();
    viewDragging_ = false;
    samples_.clear();
}

void UiSystem::handlePointer() {
    const Input& in = world_.input();
    const glm::vec2 at = in.pointerPosition();
    const double now = world_.clock().unscaledTime;

    if (in.pointerPressed()) {
        cancelPress();
        pressing_ = true;
        pressStart_ = lastPointer_ = at;
        if (GameObject* hit = hitTest(at)) {
            // The controls that take this press: the first of each kind at or
            // above the element hit, within its canvas.
            for (Transform* t = &hit->transform(); t; t = t->parent()) {
                GameObject& g = t->gameObject();
                if (!pressButton_ && !pressSlider_ && !pressView_)
                    if (auto* b = g.getComponent<Button>(); b && b->enabled())
                        pressButton_ = Handle<Button>(b);
                if (!pressSlider_ && !pressView_) {
                    if (auto* s = g.getComponent<Slider>(); s && s->enabled())
                        pressSlider_ = Handle<Slider>(s);
                    else if (auto* v = g.getComponent<ScrollViewPaged>(); v && v->enabled())
                        pressView_ = Handle<ScrollViewPaged>(v);
                }
                if (g.getComponent<Canvas>()) break;
            }
        }
        if (Button* b = pressButton_.get()) b->setHeld(true);
        if (Slider* s = pressSlider_.get(); s && !s->interactable) pressSlider_.reset();
        if (ScrollViewPaged* v = pressView_.get(); v && !v->interactable) pressView_.reset();
        if (Slider* s = pressSlider_.get()) s->dragTo(at);
    }
    if (!pressing_) return;

    samples_.push_back({now, at.x});
    while (samples_.size() > 2 && now - samples_[1].time >= 0.1) samples_.erase(samples_.begin());

    if (Slider* s = pressSlider_.get(); s && at != lastPointer_) s->dragTo(at);
    if (ScrollViewPaged* v = pressView_.get()) {
        if (!viewDragging_ && glm::length(at - pressStart_) > dragThreshold) {
            viewDragging_ = true;
            v->beginDrag();
            // Dragging the view is not pressing the button it started on.
            if (Button* b = pressButton_.get()) b->setHeld(false);
            pressButton_.reset();
            const float scale = canvasOf(v->gameObject()) ? canvasOf(v->gameObject())->scaleFactor() : 1.f;
            v->dragBy((at.x - pressStart_.x) / scale);
        } else if (viewDragging_ && at != lastPointer_) {
            const float scale = canvasOf(v->gameObject()) ? canvasOf(v->gameObject())->scaleFactor() : 1.f;
            v->dragBy((at.x - lastPointer_.x) / scale);
        }
    }
    if (Button* b = pressButton_.get()) {
        // Drawn pressed only while the pointer is still on it.
        const GameObject* hit = hitTest(at);
        bool over = false;
        for (const Transform* t = hit ? &hit->transform() : nullptr; t && !over; t = t->parent())
            over = &t->gameObject() == &b->gameObject();
        if (in.pointerHeld()) b->setHeld(over);
    }
    lastPointer_ = at;

    if (!in.pointerReleased()) return;
    Handle<Button> button = pressButton_;
    Handle<ScrollViewPaged> view = viewDragging_ ? pressView_ : Handle<ScrollViewPaged>();
    float velocity = 0;
    if (samples_.size() >= 2 && now > samples_.front().time)
        velocity = float(double(samples_.back().x - samples_.front().x) / (now - samples_.front().time));
    cancelPress();
    if (ScrollViewPaged* v = view.get()) {
        const Canvas* canvas = canvasOf(v->gameObject());
        v->endDrag(velocity / (canvas ? canvas->scaleFactor() : 1.f));
    }
    if (Button* b = button.get()) {
        // Pressed when it comes up on the same button.
        const GameObject* hit = hitTest(at);
        for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (&t->gameObject() == &b->gameObject()) {
                b->press();
                break;
            }
    }
}

void UiSystem::lateStep(float /*dt*/) {
    layoutNow();
    const Input& in = world_.input();
    const bool pointerEvent = in.pointerPressed() || in.pointerReleased();
    handlePointer();
    const float dt = world_.clock().unscaledDeltaTime;
    bool moving = false;
    for (const auto& h : std::vector<Handle<ScrollViewPaged>>(views_))
        if (ScrollViewPaged* v = h.get(); v && v->isActiveAndEnabled()) {
            moving = moving || v->animating() || v->dragging();
            v->step(dt);
        }
    for (const auto& h : std::vector<Handle<Button>>(buttons_))
        if (Button* b = h.get(); b && b->isActiveAndEnabled()) b->refreshTint();
    // What a press or a page change did shows in this frame's drawing.
    if (pointerEvent || moving) layoutNow();
}

void UiSystem::render() {
    drawCalls_ = 0;
    if (!graphics_ || !batch_) return;
    const glm::vec2 screen = Canvas::screenSize();
    const auto draws = drawList();
    batch_->begin(glm::ivec2(glm::round(screen)));
    for (const UiDraw& d : draws) batch_->draw(d.texture, d.quad);
    drawCalls_ = batch_->end();
}

void UiSystem::sceneUnloaded() {
    cancelPress();
}

}  // namespace pw::ui
