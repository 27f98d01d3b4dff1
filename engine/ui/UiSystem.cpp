/*
 * Runs the UI for each frame: lateStep lays out the canvases, gives the pointer to the controls,
 * steps the paged views and lays out again if something may have moved, and render draws the
 * result. Hit testing, pressing by name and drawing share one walk over the canvases in order, so
 * what is drawn later is also what is hit first. Canvases, buttons and paged views register
 * themselves through add and remove and are kept as handles, so a destroyed one is skipped. Layout
 * is planned per canvas and left out while nothing it reads has changed.
 */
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
#include <cstring>
#include <optional>

namespace pw::ui {

namespace {

using Clip = std::optional<Rect>;

// The object's own flag is enough here, because the walks come down from the parents and never
// enter a hidden one.
bool visibleChild(const GameObject& g) {
    return g.activeSelf() && !g.isBeingDestroyed();
}

/// Pre-order walk of a canvas tree: visit(object, parts, placement, clip).
/// Nested canvases are left to their own walk.
template <class Visit>
void walk(const GameObject& object, const ElementParts& parts, const Placement& p, const Clip& clip,
          Visit& visit) {
    // The object comes before its children, so children are drawn over it and win the hit test.
    visit(object, parts, p, clip);
    Clip inner = clip;
    // A mask clips what is below it, not its own object. Nested masks intersect: 0 to 100 inside
    // 60 to 150 leaves 60 to 100.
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
    // Each walk starts without a clip, so masks above a nested canvas do not reach into it.
    const GameObject& root = canvas.gameObject();
    walk(root, partsOf(root), placementOf(root), Clip{}, visit);
}

/// Clips an axis-aligned quad to `clip` (pixels); false when nothing is left.
/// Rotated quads are kept whole while they overlap.
bool clipQuad(Quad2D& q, const Rect& clip) {
    // The bounding box decides whether anything is left; a quad that only touches the clip's edge
    // counts as outside.
    glm::vec2 lo = q.corners[0], hi = q.corners[0];
    for (const glm::vec2& c : q.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    if (hi.x <= clip.min.x || lo.x >= clip.max.x || hi.y <= clip.min.y || lo.y >= clip.max.y) return false;
    const float eps = 1e-3f;
    // The corners must also run in the usual order, from the minimum to the right and then up. A
    // mirrored quad fails this and is kept whole like a rotated one. Passing it also means that
    // size below is above zero on both axes.
    const bool axisAligned = std::abs(q.corners[0].y - q.corners[1].y) < eps &&
                             std::abs(q.corners[1].x - q.corners[2].x) < eps &&
                             q.corners[0].x < q.corners[1].x && q.corners[1].y < q.corners[2].y;
    if (!axisAligned) return true;
    const glm::vec2 size = hi - lo;
    const glm::vec2 cMin = glm::max(lo, clip.min), cMax = glm::min(hi, clip.max);
    const glm::vec2 uvSpan = q.uvMax - q.uvMin;
    // The texture is cut in the same proportion as the quad: one from x = 0 to 100 with u from 0
    // to 1, clipped at 25, starts at u = 0.25. Both results are worked out before q changes, since
    // both start from the old uvMin.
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
    // Handles whose object is gone are swept out on the way.
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Handle<T>& h) { return !h || h.get() == &item; }),
        list.end());
}

template <class T>
void addHandle(std::vector<Handle<T>>& list, T& item) {
    // Erasing first keeps each item in the list once and moves one that is added again to the end.
    eraseHandle(list, item);
    list.emplace_back(&item);
}

}  // namespace

// ---- Layout ----------------------------------------------------------------
//
// A canvas's pass runs, children first, each element's size fitter and then
// its layout group (a group that sets its children's sizes lays out their
// own groups again). The plan keeps that list of steps while no object's
// parent, activity, components or sibling order changes anywhere, and with
// it everything the steps read: the sizes and anchors of each laid-out
// element and of its ancestors, the places, turns and scales of its
// children, the fitted texts and the canvas's size. A pass that leaves all
// of that as it found it would do the same again, so the next passes are
// skipped until something in it changes.

struct UiSystem::LayoutPlan {
    Handle<Canvas> canvas;
    // The versions the lists below were built at. Those lists hold raw pointers, so they may be
    // followed only while both versions are still current; layOut rebuilds them otherwise.
    std::uint64_t hierarchy = 0, contents = 0;
    bool built = false;
    bool settled = false;  // the last pass changed nothing it reads

    struct Step {
        ContentSizeFitter* fitter = nullptr;
        LayoutGroup* group = nullptr;
        // A half-open range of indices into inner, which all steps share. Indices stay good when
        // the vector grows; pointers into it would not.
        size_t innerBegin = 0, innerEnd = 0;  // groups of its children, laid out again
    };
    std::vector<Step> steps;
    std::vector<LayoutGroup*> inner;
    std::vector<const RectTransform*> sized;  // laid-out elements and their ancestors
    struct Placed {
        const Transform* transform;
        const RectTransform* rect;  // or nullptr
    };
    std::vector<Placed> placed;  // children of laid-out elements
    std::vector<const Text*> texts;
    std::vector<const LayoutGroup*> groups;
    std::vector<const ContentSizeFitter*> fitters;

    // What the steps read, as it was last seen.
    std::vector<std::uint32_t> values;
    std::vector<std::string> strings;

    // Children are added before their parent, so a fitter or group runs when the sizes below it
    // are already settled. A nested canvas is passed over, as it has a plan of its own.
    void build(const GameObject& object, const ElementParts& parts) {
        for (const Transform* t : object.transform().children()) {
            const GameObject& child = t->gameObject();
            if (!visibleChild(child)) continue;
            const ElementParts childParts = partsOf(child);
            if (!childParts.canvas) build(child, childParts);
        }
        // Tested only after the children, since an element without fitter or group can still hold
        // some that have them.
        if (!parts.fitter && !parts.layout) return;
        Step step{parts.fitter, parts.layout, inner.size(), inner.size()};
        if (LayoutGroup* g = parts.layout) {
            groups.push_back(g);
            for (const Transform* t : object.transform().children()) {
                const GameObject& child = t->gameObject();
                if (!visibleChild(child) || !child.getComponent<RectTransform>()) continue;
                // The recursion above is finished by now, so the entries pushed here lie next to
                // each other and one range covers them.
                if (LayoutGroup* innerGroup = partsOf(child).layout) inner.push_back(innerGroup);
            }
            step.innerEnd = inner.size();
        }
        if (parts.fitter) {
            fitters.push_back(parts.fitter);
            // Only a text beside a fitter is watched, because there its content can change the
            // element's size.
            if (const Text* text = object.getComponent<Text>()) texts.push_back(text);
        }
        steps.push_back(step);
        // This element's size reads its ancestors' up to the canvas.
        for (const Transform* t = &object.transform(); t; t = t->parent()) {
            const ElementParts up = partsOf(t->gameObject());
            if (up.canvas) break;
            if (up.rect) sized.push_back(up.rect);
        }
        for (const Transform* t : object.transform().children())
            if (visibleChild(t->gameObject()))
                placed.push_back({t, t->gameObject().getComponent<RectTransform>()});
    }

    // Emptying values makes the next takeIn report a change, and clearing settled makes the next
    // pass run even if the new lists match the old ones.
    void rebuild(const Canvas& c) {
        steps.clear();
        inner.clear();
        sized.clear();
        placed.clear();
        texts.clear();
        groups.clear();
        fitters.clear();
        values.clear();
        strings.clear();
        const GameObject& root = c.gameObject();
        build(root, partsOf(root));
        // Elements share ancestors, so the same rectangle can be listed many times; sorting brings
        // the repeats together for unique to drop.
        std::sort(sized.begin(), sized.end());
        sized.erase(std::unique(sized.begin(), sized.end()), sized.end());
        hierarchy = Transform::hierarchyVersion();
        contents = GameObject::contentsVersion();
        built = true;
        settled = false;
    }

    /// Takes in what the steps read now; true when any of it differs from
    /// what was taken in last.
    bool takeIn(const Canvas& c) {
        bool changed = false;
        // The position in the flat list of values. Every call puts the same fields in the same
        // order, so a position means the same field until the next rebuild. A field added to the
        // layout code's inputs has to be put here too, or a change to it would not end the
        // skipping.
        size_t at = 0;
        auto put = [&](float v) {
            std::uint32_t bits;
            // Compared as bits rather than as floats: NaN differs from itself as a float and would
            // keep the layout from ever settling.
            std::memcpy(&bits, &v, sizeof bits);
            if (at == values.size()) {
                values.push_back(bits);
                changed = true;
            } else if (values[at] != bits) {
                values[at] = bits;
                changed = true;
            }
            ++at;
        };
        auto put2 = [&](glm::vec2 v) { put(v.x), put(v.y); };
        auto put3 = [&](glm::vec3 v) { put(v.x), put(v.y), put(v.z); };
        auto putRect = [&](const RectTransform& r) {
            put2(r.anchorMin), put2(r.anchorMax), put2(r.pivot), put2(r.sizeDelta);
        };
        put2(c.size());
        put(c.scaleFactor());
        for (const RectTransform* r : sized) putRect(*r);
        for (const Placed& p : placed) {
            put3(p.transform->localPosition());
            const glm::quat q = p.transform->localRotation();
            put(q.w), put(q.x), put(q.y), put(q.z);
            put3(p.transform->localScale());
            if (p.rect) putRect(*p.rect);
        }
        for (const LayoutGroup* g : groups) {
            put(g->padding.left), put(g->padding.right), put(g->padding.top), put(g->padding.bottom);
            put(g->spacing);
            put(float(g->childAlignment));
            // The switches are packed into one number, a bit each: controlling the width and
            // force-expanding the height gives 1 + 8 = 9. A float holds such small integers
            // exactly.
            put(float(g->controlChildWidth | g->controlChildHeight << 1 | g->childForceExpandWidth << 2 |
                      g->childForceExpandHeight << 3 | g->useChildScale << 4));
        }
        for (const ContentSizeFitter* f : fitters) put(float(int(f->horizontalFit) | int(f->verticalFit) << 2));
        if (strings.size() != texts.size()) {
            strings.resize(texts.size());
            changed = true;
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            const Text& t = *texts[i];
            put(t.fontSize), put(t.lineSpacing), put(float(t.bold | t.wrap << 1));
            if (strings[i] != t.text) {
                strings[i] = t.text;
                changed = true;
            }
        }
        return changed;
    }

    void run() {
        for (const Step& s : steps) {
            // The fitter goes first, so the group places its children in the size the fitter has
            // just set.
            if (s.fitter && s.fitter->enabled()) s.fitter->apply();
            if (LayoutGroup* g = s.group) {
                g->apply();
                // The inner groups already ran in their own earlier steps, but with the sizes
                // their elements had before this group changed them.
                if (g->controlChildWidth || g->controlChildHeight)
                    for (size_t i = s.innerBegin; i < s.innerEnd; ++i) inner[i]->apply();
            }
        }
    }
};

// Without graphics there is no batch and render returns early; layout and pointer handling do not
// depend on it.
UiSystem::UiSystem(World& world, bool graphics) : world_(world), graphics_(graphics) {
    if (graphics_) batch_ = std::make_unique<Batch2D>();
}

// Defined here, where LayoutPlan is a complete type, as destroying the unique_ptrs in plans_
// requires.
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

const std::vector<Canvas*>& UiSystem::canvasesInOrder() const {
    // The list is shared storage that each call refills, so code looping over the result must not
    // reach a second call before the loop ends.
    std::vector<Canvas*>& out = ordered_;
    out.clear();
    for (const auto& h : canvases_)
        if (Canvas* c = h.get(); c && c->isActiveAndEnabled() && !c->gameObject().isBeingDestroyed())
            out.push_back(c);
    // Stable by sortOrder (ties in the order they were enabled); a handful of
    // canvases, sorted in place without a buffer.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->sortOrder < out[j - 1]->sortOrder; --j) std::swap(out[j], out[j - 1]);
    return out;
}

GameObject* UiSystem::hitTest(glm::vec2 pixel) const {
    const GameObject* hit = nullptr;
    for (Canvas* canvas : canvasesInOrder()) {
        // Clips and placements are in canvas units, and every canvas has its own scale, so the
        // pixel is converted for each one.
        const glm::vec2 point = pixel / canvas->scaleFactor();
        auto visit = [&](const GameObject& object, const ElementParts& parts, const Placement& p,
                         const Clip& clip) {
            const auto targets = [](const Graphic* g) { return g && g->enabled() && g->raycastTarget; };
            if (!targets(parts.image) && !targets(parts.text)) return;
            // The part of an element that a mask hides cannot be hit, just as it is not drawn.
            if (clip && !clip->contains(point)) return;
            // Later visits overwrite earlier ones, so the topmost element is left at the end.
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
    // False when no button was found; otherwise the button's own answer.
    return chosen && chosen->press();
}

void UiSystem::layoutNow() {
    // Goes first, so that each remaining plan has a living canvas. A canvas that is merely
    // disabled keeps its plan for when it returns.
    std::erase_if(plans_, [](const std::unique_ptr<LayoutPlan>& p) { return !p->canvas; });
    for (Canvas* canvas : canvasesInOrder()) {
        auto it = std::find_if(plans_.begin(), plans_.end(),
                               [&](const std::unique_ptr<LayoutPlan>& p) { return p->canvas.get() == canvas; });
        if (it == plans_.end()) {
            plans_.push_back(std::make_unique<LayoutPlan>());
            plans_.back()->canvas = Handle<Canvas>(canvas);
            // Taken anew because push_back may have moved the storage and left the old iterator
            // invalid.
            it = plans_.end() - 1;
        }
        layOut(**it);
    }
}

void UiSystem::layOut(LayoutPlan& plan) {
    const Canvas& canvas = *plan.canvas;
    if (!plan.built || plan.hierarchy != Transform::hierarchyVersion() ||
        plan.contents != GameObject::contentsVersion())
        plan.rebuild(canvas);
    // Taken in before the test for skipping, so that a change made from outside since the last
    // pass is noticed even in a settled plan.
    const bool changed = plan.takeIn(canvas);
    if (plan.settled && !changed && !layoutEveryPass) {
        ++passesSkipped_;
        return;
    }
    plan.run();
    ++passesRun_;
    // A second look shows whether the pass altered its own inputs. Typically the first pass moves
    // things and stays unsettled, the second finds everything in place and settles, and the third
    // is skipped.
    plan.settled = !plan.takeIn(canvas);
}

std::vector<UiDraw> UiSystem::drawList() const {
    std::vector<UiDraw> out;
    drawList(out);
    return out;
}

// Clears out but keeps its storage, so a caller that passes the same vector each frame avoids
// allocating again. The order of the result is the drawing order, back to front.
void UiSystem::drawList(std::vector<UiDraw>& out) const {
    out.clear();
    for (Canvas* canvas : canvasesInOrder()) {
        const float scale = canvas->scaleFactor();
        auto emit = [&](UiDraw d, const Clip& clip) {
            // The clip is in canvas units while the quad is already in pixels.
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
                    // Without a texture or a border there is nothing to cut into nine, so one quad
                    // covers the whole area.
                    if (!image->texture || b == glm::vec4(0)) {
                        piece(area.min, area.max, {0, 0}, {1, 1});
                    } else {
                        // Borders shrink together when the element is smaller than both.
                        const glm::vec2 size = area.size();
                        // Borders of 20 and 20 on an element 30 wide give 30 / 40 = 0.75, so each
                        // is drawn 15 wide. The smaller axis decides for both, which keeps the
                        // corners' proportions. The small floor avoids dividing by zero where an
                        // axis has no border.
                        const float fit = std::min({1.f, size.x / std::max(b.x + b.z, 1e-3f),
                                                    size.y / std::max(b.y + b.w, 1e-3f)});
                        const glm::vec2 tex(float(image->texture->width()), float(image->texture->height()));
                        const float xs[4] = {area.min.x, area.min.x + b.x * fit, area.max.x - b.z * fit, area.max.x};
                        const float ys[4] = {area.min.y, area.min.y + b.y * fit, area.max.y - b.w * fit, area.max.y};
                        // The texture cuts do not use fit, so a shrunken border still shows all of
                        // its texels. A border of 16 on a texture 64 wide cuts at 0.25 and 0.75.
                        const float us[4] = {0, b.x / tex.x, 1 - b.z / tex.x, 1};
                        const float vs[4] = {0, b.y / tex.y, 1 - b.w / tex.y, 1};
                        // Rows and columns without any extent are left out, such as the side of a
                        // border that is 0 or a middle that the borders have used up.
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
                // Returning ends the visit of this object only; the walk still goes on to its
                // children.
                if (color.a <= 0 || text->text.empty()) return;
                auto font = text->font();
                if (!font) return;
                // Laid out in the element's own space measured in pixels.
                const auto& glyphs = text->glyphs(*font, p.local.min * scale, p.local.max * scale);
                // Fetched after the layout, which can add glyphs to the atlas, so the texture and
                // the glyphs' coordinates belong together.
                const auto& texture = font->texture();
                auto glyphPass = [&](glm::vec2 offset, glm::vec4 passColor) {
                    for (const GlyphQuad& g : glyphs) {
                        UiDraw d{texture, {}, &object};
                        const glm::vec2 local[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
                        // Glyph corners come in pixels and are divided back to canvas units before
                        // the offset is added. As the offset goes in before the element's
                        // transform, the shadow turns and scales with the element.
                        for (int i = 0; i < 4; ++i)
                            d.quad.corners[i] = toPixels(p.toCanvas, local[i] / scale + offset, scale);
                        d.quad.uvMin = g.uvMin;
                        d.quad.uvMax = g.uvMax;
                        d.quad.color = passColor;
                        emit(std::move(d), clip);
                    }
                };
                // The whole shadow goes before the text, so no letter's shadow falls on its
                // neighbour. A shadow alpha of 0.5 under a text alpha of 0.5 draws at 0.25.
                if (text->shadowColor.a > 0)
                    glyphPass(text->shadowOffset, {glm::vec3(text->shadowColor), text->shadowColor.a * color.a});
                glyphPass({0, 0}, color);
            }
        };
        walkCanvas(*canvas, visit);
    }
}

// Forgets the current press without calling the button's press. The button's held look is cleared
// before its handle, which is the only way to reach it here.
void UiSystem::cancelPress() {
    if (Button* b = pressButton_.get()) b->setHeld(false);
    pressing_ = false;
    pressButton_.reset();
    pressSlider_.reset();
    pressView_.reset();
    viewDragging_ = false;
    samples_.clear();
}

// The steps for press, hold and release follow each other in one call, so a pointer that goes down
// and up within a single frame still presses a button.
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
                // A button found first leaves room for a slider or view at or above it, so a
                // button in a paged view can be pressed or can start a drag. A slider or view
                // found first keeps buttons further up from taking the press.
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
        // Dropped only after the climb, so a slider that is not interactable still keeps the press
        // from a view above it.
        if (Slider* s = pressSlider_.get(); s && !s->interactable) pressSlider_.reset();
        if (ScrollViewPaged* v = pressView_.get(); v && !v->interactable) pressView_.reset();
        if (Slider* s = pressSlider_.get()) s->dragTo(at);
    }
    if (!pressing_) return;

    // Recent places for the release speed. The oldest goes once the next one is itself 0.1 s old:
    // with times 0, 0.05, 0.12 and 0.16, only 0 is dropped and the span is 0.11 s. Two samples are
    // always left, which a speed needs.
    samples_.push_back({now, at.x});
    while (samples_.size() > 2 && now - samples_[1].time >= 0.1) samples_.erase(samples_.begin());

    // Only a pointer that moves sets the value, so holding still does not overwrite one that game
    // code sets meanwhile.
    if (Slider* s = pressSlider_.get(); s && at != lastPointer_) s->dragTo(at);
    if (ScrollViewPaged* v = pressView_.get()) {
        if (!viewDragging_ && glm::length(at - pressStart_) > dragThreshold) {
            viewDragging_ = true;
            v->beginDrag();
            // Dragging the view is not pressing the button it started on.
            if (Button* b = pressButton_.get()) b->setHeld(false);
            pressButton_.reset();
            const float scale = canvasOf(v->gameObject()) ? canvasOf(v->gameObject())->scaleFactor() : 1.f;
            // The first step covers the whole way from where the press began, so the view catches
            // up with the pointer. Later steps add just the movement since the last call.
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
        // Climbs from the element hit, so the pointer also counts as on the button when it is over
        // one of its children, such as a label.
        for (const Transform* t = hit ? &hit->transform() : nullptr; t && !over; t = t->parent())
            over = &t->gameObject() == &b->gameObject();
        if (in.pointerHeld()) b->setHeld(over);
    }
    lastPointer_ = at;

    if (!in.pointerReleased()) return;
    // Copied before cancelPress resets them. The press is then fully over by the time endDrag and
    // press run, and whatever those set off finds no press in progress.
    Handle<Button> button = pressButton_;
    Handle<ScrollViewPaged> view = viewDragging_ ? pressView_ : Handle<ScrollViewPaged>();
    float velocity = 0;
    // Without time between the samples the speed stays 0 instead of dividing by zero. Moving 30
    // pixels in 0.1 s gives 300 pixels a second, or 150 canvas units at a scale of 2.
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
                // Leaves the loop at once, because a press can change or destroy the very objects
                // being climbed.
                b->press();
                break;
            }
    }
}

void UiSystem::lateStep(float /*dt*/) {
    // Comes before the pointer is handled, so hit tests use this frame's rectangles.
    layoutNow();
    const Input& in = world_.input();
    const bool pointerEvent = in.pointerPressed() || in.pointerReleased();
    handlePointer();
    // Unscaled time, so page animations do not follow the game's time scale.
    const float dt = world_.clock().unscaledDeltaTime;
    bool moving = false;
    // Copies: a step or a tint may enable or disable controls.
    viewsNow_ = views_;
    for (const auto& h : viewsNow_)
        if (ScrollViewPaged* v = h.get(); v && v->isActiveAndEnabled()) {
            // Asked before the step, because the step that finishes an animation still moves the
            // page and needs the second layout.
            moving = moving || v->animating() || v->dragging();
            v->step(dt);
        }
    // Copied only after the views have stepped, so buttons that a step enabled or disabled are
    // already accounted for.
    buttonsNow_ = buttons_;
    for (const auto& h : buttonsNow_)
        if (Button* b = h.get(); b && b->isActiveAndEnabled()) b->refreshTint();
    // What a press or a page change did shows in this frame's drawing.
    if (pointerEvent || moving) layoutNow();
}

void UiSystem::render() {
    drawCalls_ = 0;
    if (!graphics_ || !batch_) return;
    const glm::vec2 screen = Canvas::screenSize();
    drawList(draws_);
    batch_->begin(glm::ivec2(glm::round(screen)));
    // Drawn in list order, as later quads must cover earlier ones.
    for (const UiDraw& d : draws_) batch_->draw(d.texture, d.quad);
    drawCalls_ = batch_->end();
    // The storage stays for the next frame; the textures are not held.
    draws_.clear();
}

void UiSystem::sceneUnloaded() {
    // A press must not carry over to the next scene, where a release would otherwise still be
    // handled as its end.
    cancelPress();
}

}  // namespace pw::ui
