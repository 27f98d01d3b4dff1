/*
 * Builds the marks and keeps them in step with their owners. The two add functions create a hidden
 * child holding a mesh renderer or an image, plus the component that drives it. Each late update
 * works out the wanted shape and alpha from the owner's colour, the armed flag and the cached
 * setting, and touches the renderer or image only when that result differs from the last one.
 */
#include "game/play/ColourMarks.h"

#include "engine/object/Colorable.h"
#include "engine/object/Transform.h"
#include "engine/render/Assets.h"
#include "engine/store/EncryptedStore.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace ColourMarks {

namespace {

// The setting as last read, with the world, store and write count it was read under; a difference
// in any of the three makes it stale.
struct Cached {
    const pw::World* world = nullptr;
    const pw::PrefStore* store = nullptr;
    std::uint64_t changes = 0;
    bool known = false;
    bool on = false;
};
Cached& cache() {
    static Cached c;
    return c;
}

}  // namespace

std::shared_ptr<pw::Material> material(MarkShape shape, float alpha) {
    auto make = [&] {
        auto m = pw::Material::create("Unlit/UnlitAlphaWithFade");
        m->setTexture(pw::Assets::texture(Palette::shapeImagePath(shape)));
        m->setColor({1, 1, 1, alpha});
        return m;
    };
    // Fading a shared material would fade all the other marks using it. During a fade each new
    // alpha therefore makes a new material, and back at 1 the mark returns to the shared one.
    if (alpha < 1) return make();  // a fading owner: a material of its own
    // Opaque marks of one shape share one material while any of them lives.
    static std::weak_ptr<pw::Material> shared[kMarkShapes.size()];
    // The slot holds a weak pointer, so the material goes with its last user and the next request
    // builds it again.
    std::weak_ptr<pw::Material>& slot = shared[size_t(shape)];
    if (auto live = slot.lock()) return live;
    auto m = make();
    slot = m;
    return m;
}

void arm(pw::GameObject& owner) {
    if (pw::Transform* mark = owner.transform().find("ColourMark"))
        if (auto* component = mark->gameObject().getComponent<ColourMark>()) component->arm();
}

bool enabled() {
    Cached& c = cache();
    const pw::World* world = pw::World::exists() ? &pw::World::current() : nullptr;
    const pw::PrefStore* store = pw::Stores::current().prefs;
    // Read again only after anything was written to a store.
    const std::uint64_t changes = pw::PrefStore::changes();
    // With no world the setting is read on every call, as nothing then ties the cached value to a
    // running scene.
    if (!world || !c.known || c.world != world || c.store != store || c.changes != changes)
        c = {world, store, changes, true, SavedState::get(Keys::ColourShapes) == 1};
    return c.on;
}

void setEnabled(bool on) {
    SavedState::set(Keys::ColourShapes, on ? 1 : 0);
    // Clearing `known` forces the next enabled() to read the store.
    cache() = {};
}

pw::GameObject& addOnTop(pw::World& world, pw::GameObject& owner, glm::vec3 position, float size) {
    pw::GameObject& mark = world.createObject("ColourMark", &owner.transform());
    mark.transform().setLocalPosition(position);
    // The quad faces -z; a quarter turn about x lays it face up.
    mark.transform().setLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0)));
    mark.transform().setLocalScale(glm::vec3(size));
    static const std::shared_ptr<pw::Mesh> quad = pw::Mesh::create(pw::Mesh::quad());
    auto& renderer = mark.addComponent<pw::MeshRenderer>(quad, nullptr);
    // Hidden and without a material until the mark's first show() supplies both.
    renderer.setEnabled(false);
    mark.addComponent<ColourMark>();
    return mark;
}

pw::GameObject& addBeside(pw::World& world, pw::GameObject& owner, glm::vec2 position, float size) {
    pw::GameObject& mark = pw::ui::createElement(world, "ColourMark", owner, {0.5f, 0.5f}, position, {size, size});
    auto& image = mark.addComponent<pw::ui::Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    image.setEnabled(false);
    mark.addComponent<ColourMark>();
    return mark;
}

}  // namespace ColourMarks

void ColourMark::lateUpdate() {
    pw::Transform* parent = transform().parent();
    const pw::Colorable* owner = parent ? parent->gameObject().getComponent<pw::Colorable>() : nullptr;
    std::optional<MarkShape> shape;
    float alpha = 1;
    if (owner && armed_ && ColourMarks::enabled()) {
        const glm::vec4 colour = owner->color();
        if (auto entry = Palette::find(colour)) {
            shape = entry->shape;
            // A mark with no shape keeps alpha 1, so an unmatched owner that fades causes no
            // updates.
            alpha = std::max(colour.a, 0.f);
        }
    }
    // `started_` forces the first pass through, since the initial fields already equal the hidden
    // state.
    if (!started_ || shape != shown_ || alpha != alpha_) show(shape, alpha);
    bool aside = false;
    if (pw::GameObject* avoid = Avoid.get())
        for (pw::Transform* child : avoid->transform().children()) aside = aside || child->gameObject().activeSelf();
    // The offset is added once on each change, not every frame: with Aside x = 0.2, a mark at 1
    // moves to 1.2 and later back to 1. Aside must therefore stay the same while the mark is
    // displaced.
    if (aside != aside_) {
        transform().setLocalPosition(transform().localPosition() + (aside ? Aside : -Aside));
        aside_ = aside;
    }
}

void ColourMark::show(std::optional<MarkShape> shape, float alpha) {
    started_ = true;
    shown_ = shape;
    alpha_ = alpha;
    if (auto* renderer = getComponent<pw::MeshRenderer>()) {
        // Copies of one template share their components' materials: a mark
        // takes its shape's material rather than changing the one it has.
        renderer->setMaterial(shape ? ColourMarks::material(*shape, alpha) : nullptr);
        renderer->setEnabled(shape.has_value());
    } else if (auto* image = getComponent<pw::ui::Image>()) {
        image->texture = shape ? pw::Assets::texture(Palette::shapeImagePath(*shape)) : nullptr;
        image->setColor({1, 1, 1, alpha});
        image->setEnabled(shape.has_value());
    }
}
