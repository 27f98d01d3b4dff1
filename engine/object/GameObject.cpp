/*
 * Changes an object's name, active flag and components, and a component's enabled flag. Each such
 * change raises one shared version counter, by which caches can tell they are out of date. The
 * flags are stored here, and the World is told to carry out what follows from them. Sequences and
 * delayed calls go to the World's scheduler under the component's id.
 */
#include "engine/object/GameObject.h"

#include "engine/object/World.h"

namespace pw {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::GameObject(std::string name, ReservedId id) : Object(id), name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    name_ = std::move(name);
    ++contentsVersion_;  // a look-up by name may find another object now
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ++contentsVersion_;
    World::current().activationChanged(*this);
}

// Climbs towards the root. The template test comes before the active test because a template's
// root is itself inactive: an active child under it gives true, while a child switched off inside
// it ends the climb with false.
bool GameObject::visibleToLookups() const {
    if (activeInHierarchy_) return true;
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.isTemplate_) return true;
        if (!o.activeSelf_) return false;
    }
    return false;
}

void GameObject::attachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    ++contentsVersion_;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) {
        // The ids are copied first: awake may free ref or this object, after which neither may be
        // read, only looked up by id.
        const ObjectId self = id(), added = ref.id();
        ref.awoken_ = true;
        ref.awake();
        // awake may have destroyed the component or this object at once.
        auto& table = ObjectTable::get();
        if (!table.find(self) || !table.find(added)) return;
        // The flags are read again because awake may have disabled the component or deactivated
        // the object.
        if (ref.enabled_ && activeInHierarchy_ && !ref.destroying_) World::current().enableComponent(ref);
    }
}

// ---- Component -----------------------------------------------------------

ComponentTypeIndex nextComponentTypeIndex() {
    // Indices run 0, 1, 2 in order of first use, which keeps the tables in componentAs short.
    static ComponentTypeIndex next = 0;
    return next++;
}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    ++GameObject::contentsVersion_;
    // Outside an active object the flag is only recorded; no hook runs from here.
    if (!owner_ || !owner_->activeInHierarchy() || destroying_) return;
    World& w = World::current();
    if (enabled) {
        w.enableComponent(*this);
    } else {
        w.disableComponent(*this);
    }
}

SequenceRef Component::startSequence(Sequence sequence) {
    return World::current().scheduler().start(*this, std::move(sequence));
}

void Component::stopSequence(const SequenceRef& sequence) { World::current().scheduler().stop(sequence); }

void Component::stopAllSequences() { World::current().scheduler().stopAll(id()); }

void Component::scheduleCall(const CallKey& key, void (*call)(Component&, const CallKey&), float delay, float period,
                             bool repeating) {
    World::current().scheduler().schedule(id(), key, call, delay, period, repeating);
}

void Component::cancelCall(const CallKey& key) { World::current().scheduler().cancel(id(), key); }

void Component::cancelInvoke() { World::current().scheduler().cancelAll(id()); }

bool Component::hasCall(const CallKey& key) const { return World::current().scheduler().has(id(), key); }

bool Component::isInvoking() const { return World::current().scheduler().hasAny(id()); }

}  // namespace pw
