/*
 * Keeps the objects of a World alive, steps their components each frame and takes them down again.
 * A new object or clone goes through adopt into objects_, then activationChanged runs the awake
 * and enable hooks and gives each live component a slot in steps_. runFrame drives the starts, the
 * steps, the scheduler and the systems, and leaves queued destroys and a waiting scene load to the
 * end. Since hooks may change nearly anything, loops work on ids, copied lists or indices instead
 * of held iterators. Two version counters tell FindCache when an earlier lookup may be stale.
 */
#include "engine/object/World.h"

#include "engine/platform/base/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

namespace pw {
namespace {
// The constructor, the destructor, runFrame and redraw set this; the static Time functions and
// World::current read it.
World* g_current = nullptr;
}

World::World() : previous_(g_current) { g_current = this; }

World::~World() {
    // Tear down every object with its hooks while this World is current.
    World* outer = g_current;
    // Hooks and destructors that ask for World::current() must reach the World being torn down,
    // even when another one is current at the moment.
    g_current = this;
    // A destroy hook may create objects; they are torn down too.
    while (std::any_of(roots_.begin(), roots_.end(), [](Transform* t) { return !t->owner_->destroying_; }))
        for (Transform* root : std::vector<Transform*>(roots_)) destroyNow(root->gameObject());
    objects_.clear();
    systems_.clear();
    // If this World was current, the one before it takes over; otherwise the current one stays.
    // With A made before B, destroying B makes A current again.
    g_current = outer == this ? previous_ : outer;
}

World& World::current() {
    assert(g_current && "no World exists");
    return *g_current;
}

bool World::exists() { return g_current != nullptr; }

// ---- Time ------------------------------------------------------------------

float Time::deltaTime() { return World::current().clock().deltaTime; }
float Time::unscaledDeltaTime() { return World::current().clock().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return World::current().clock().smoothDeltaTime; }
float Time::fixedDeltaTime() { return World::current().clock().fixedDeltaTime; }
double Time::time() { return World::current().clock().time; }
double Time::unscaledTime() { return World::current().clock().unscaledTime; }
long Time::frameCount() { return World::current().clock().frameCount; }
float Time::timeScale() { return World::current().clock().timeScale; }
// Negative scales become 0, so scaled time can stop but not run backwards.
void Time::setTimeScale(float scale) { World::current().clock().timeScale = std::max(scale, 0.f); }
int Time::targetFrameRate() { return World::current().clock().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { World::current().clock().targetFrameRate = fps; }

// ---- Creating objects ------------------------------------------------------

GameObject& World::adopt(std::unique_ptr<GameObject> object, Transform* parent, int siblingIndex) {
    // The reference is taken before the pointer moves into objects_; it stays valid when that
    // vector grows, because only the owning pointers are moved. worldIndex_ must equal the
    // object's slot, as free uses it to find the object without a search.
    GameObject& ref = *object;
    ref.worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    ref.transform_.attach(parent, siblingIndex);
    return ref;
}

GameObject& World::createObject(std::string name, Transform* parent) {
    GameObject& o = adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))), parent);
    // Comes after adopt, because the active state is worked out from the parent that attach has
    // just set.
    activationChanged(o);
    return o;
}

GameObject& World::createTemplate(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    // Both flags are set before the object joins the World. isTemplate_ alone makes
    // activationChanged compute inactive, and children below it stay inactive through their
    // parent.
    object->isTemplate_ = true;
    object->activeSelf_ = false;
    return adopt(std::move(object), nullptr);
}

namespace {

// Copies a tree in two passes: first every object and component of the source
// gets a reserved id, then the copies are made with handle copies re-pointed
// through the old-id → new-id map.
struct Cloner {
    // Keyed by the source's id; holds one entry for each object and each component in the tree.
    std::unordered_map<uint64_t, ObjectId> map;

    // Must cover the whole tree before the first copy is made: a component on the root may hold a
    // handle to something deep below it, whose new id has to be known by then.
    void reserve(const GameObject& src) {
        auto& table = ObjectTable::get();
        map[ObjectTable::key(src.id())] = table.reserve();
        for (auto& c : src.components()) map[ObjectTable::key(c->id())] = table.reserve();
        for (Transform* child : src.transform().children()) reserve(child->gameObject());
    }
    // Throws if src was not reserved, so copying relies on the source tree being the same as when
    // reserve walked it.
    ObjectId newId(const Object& src) const { return map.at(ObjectTable::key(src.id())); }
};

}  // namespace

// Returns a root that has run no awake or enable hooks yet. The caller must finish with wakeClone
// once the placement is final.
GameObject& World::cloneTree(const GameObject& source) {
    Cloner cloner;
    cloner.reserve(source);

    struct Builder {
        World& world;
        Cloner& cloner;
        GameObject& copy(const GameObject& src, Transform* parent) {
            auto object =
                std::unique_ptr<GameObject>(new GameObject(src.name_, Object::ReservedId{cloner.newId(src)}));
            // isTemplate_ is not copied, which is what lets a copy of a template become active.
            object->tag_ = src.tag_;
            object->activeSelf_ = src.activeSelf_;
            object->transform_.localPosition_ = src.transform_.localPosition_;
            object->transform_.localRotation_ = src.transform_.localRotation_;
            object->transform_.localScale_ = src.transform_.localScale_;
            // The three local values were written directly, past the setters, so the cached local
            // matrix has to be marked stale by hand.
            object->transform_.localDirty_ = true;
            auto& table = ObjectTable::get();
            for (auto& c : src.components_) {
                // Set only around clone(), so that handles copied inside it are redirected into
                // the new tree while handle copies made elsewhere stay as they are.
                table.remap = &cloner.map;
                std::unique_ptr<Component> dup = c->clone();
                table.remap = nullptr;
                // Gives the copy the id reserved for it, which redirected handles in the other
                // copies already carry.
                dup->adoptId(cloner.newId(*c));
                dup->owner_ = object.get();
                object->components_.push_back(std::move(dup));
            }
            // The parent is adopted before its children are copied, because they attach to its
            // transform. No activation happens here, so hooks don't see a half-built tree.
            GameObject& ref = world.adopt(std::move(object), parent);
            for (Transform* child : src.transform_.children()) copy(child->gameObject(), &ref.transform_);
            return ref;
        }
    };
    // The copy is built as an inactive root; the caller places it, then wakes it.
    GameObject& root = Builder{*this, cloner}.copy(source, nullptr);
    root.name_ += "(Clone)";
    // Copying and renaming bypass activationChanged, so cached lookups are made stale here.
    ++GameObject::contentsVersion_;
    return root;
}

void World::wakeClone(GameObject& root, const GameObject& source) {
    // A template is itself switched off, so its copy is switched on explicitly; a copy of a live
    // object keeps that object's own switch.
    root.activeSelf_ = source.isTemplate_ ? true : source.activeSelf_;
    activationChanged(root);
}

GameObject& World::instantiate(const GameObject& source, Transform* parent, bool worldPositionStays) {
    GameObject& root = cloneTree(source);
    if (parent) {
        if (worldPositionStays) {
            // The copy is still a root here, so its local values are its world values. Setting the
            // source's world placement first and then re-parenting keeps it in place: a source at
            // local (1,0,0) under an unrotated, unscaled parent at (5,0,0) gives a copy at world
            // (6,0,0).
            root.transform_.setPosition(source.transform_.position());
            root.transform_.setRotation(source.transform_.rotation());
            root.transform_.setLocalScale(source.transform_.lossyScale());
            root.transform_.setParent(parent, true);
        } else {
            // Moves the copy without touching its local values, so the source's local (1,0,0) now
            // counts from the new parent.
            root.transform_.detach();
            root.transform_.attach(parent);
        }
    }
    wakeClone(root, source);
    return root;
}

GameObject& World::instantiate(const GameObject& source, glm::vec3 position, glm::quat rotation, Transform* parent) {
    // position and rotation are in world space, even with a parent: they are set while the copy is
    // a root, then kept by setParent. Waking comes last, so awake already sees the final
    // placement.
    GameObject& root = cloneTree(source);
    root.transform_.setPosition(position);
    root.transform_.setRotation(rotation);
    if (parent) root.transform_.setParent(parent, true);
    wakeClone(root, source);
    return root;
}

// ---- Activation --------------------------------------------------------------

void World::activationChanged(GameObject& o) {
    // Counted even when the effective state turns out unchanged, since a caller may have altered
    // something else that lookups depend on.
    ++GameObject::contentsVersion_;
    if (o.destroying_) return;
    const Transform* p = o.transform_.parent_;
    // Active means switched on itself, not a template, and under an active parent if there is one.
    // Hooks run only when this result differs from the stored state, so switching on a child of an
    // inactive parent runs none.
    const bool now = o.activeSelf_ && !o.isTemplate_ && (!p || p->owner_->activeInHierarchy_);
    if (now == o.activeInHierarchy_) return;
    if (now) {
        activate(o);
    } else {
        deactivate(o);
    }
}

namespace {
// Hooks may destroy components or the object itself at once, so the loops
// below walk ids and look each one up again after every hook.
std::vector<ObjectId> componentIds(const GameObject& o) {
    std::vector<ObjectId> ids;
    ids.reserve(o.components().size());
    for (auto& c : o.components()) ids.push_back(c->id());
    return ids;
}
// The cast is unchecked: the id must have come from a component.
Component* lookUp(ObjectId id) { return static_cast<Component*>(ObjectTable::get().find(id)); }
bool alive(ObjectId id) { return ObjectTable::get().find(id) != nullptr; }
}  // namespace

// Wakes the object's components in order, then its children. awake runs once in a component's
// life, while onEnable runs on each activation. The active flag is set before any hook, so a child
// created by a hook finds an active parent and wakes at once.
void World::activate(GameObject& o) {
    const ObjectId self = o.id();
    o.activeInHierarchy_ = true;
    ++GameObject::contentsVersion_;  // each object: hooks run between a parent and its children
    for (ObjectId id : componentIds(o)) {
        Component* c = lookUp(id);
        if (!c || c->destroying_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
            // o may have been freed by the hook, so its id is checked before o is read again. The
            // component is then looked up anew, because awake may have destroyed it alone.
            if (!alive(self)) return;
            c = lookUp(id);
            if (!c) continue;
        }
        // awake may already have switched the component on or off; testing live_ keeps it from
        // taking a second step slot.
        if (o.activeInHierarchy_ && c->enabled_ && !c->live_ && !c->destroying_) enableComponent(*c);
        if (!alive(self) || !o.activeInHierarchy_) return;  // a hook destroyed or deactivated it again
    }
    // Collected after the component hooks, so children they attached are included.
    std::vector<ObjectId> children;
    for (Transform* child : o.transform_.children_) children.push_back(child->owner_->id());
    for (ObjectId id : children) {
        auto* co = static_cast<GameObject*>(ObjectTable::get().find(id));
        if (!alive(self) || !o.activeInHierarchy_) return;
        // An earlier sibling's hooks may have moved, activated or switched off this child, so its
        // state and parent are tested again.
        if (co && co->activeSelf_ && !co->activeInHierarchy_ && co->transform_.parent_ == &o.transform_) activate(*co);
    }
}

// Mirrors activate: the object's own components first, then its children, with the flag cleared
// before any hook runs.
void World::deactivate(GameObject& o) {
    const ObjectId self = o.id();
    o.activeInHierarchy_ = false;
    ++GameObject::contentsVersion_;
    for (ObjectId id : componentIds(o)) {
        Component* c = lookUp(id);
        if (!c) continue;
        if (c->live_) disableComponent(*c);
        if (!alive(self)) return;
        // Done for components that were not live as well, since disableComponent leaves the
        // scheduler alone. The id is used because onDisable may have destroyed the component.
        scheduler_.stopAll(id);
    }
    std::vector<ObjectId> children;
    for (Transform* child : o.transform_.children_) children.push_back(child->owner_->id());
    for (ObjectId id : children) {
        auto* co = static_cast<GameObject*>(ObjectTable::get().find(id));
        if (co && co->activeInHierarchy_) deactivate(*co);
        if (!alive(self)) return;
    }
}

// Appends to steps_, so a component enabled during a pass is first reached by the next one. The
// bookkeeping is complete before onEnable, which may therefore disable or destroy the component
// again.
void World::enableComponent(Component& c) {
    c.live_ = true;
    c.stepSlot_ = int(steps_.size());
    steps_.push_back(&c);
    // Switching off and on before the first start queues the id twice; runStarts checks started_
    // and starts it once.
    if (!c.started_) pendingStarts_.push_back(c.id());
    c.onEnable();
}

void World::disableComponent(Component& c) {
    c.live_ = false;
    if (c.stepSlot_ >= 0) {
        // The slot is emptied, not erased, so the indices of a pass in progress and the stepSlot_
        // of other components stay right. compactSteps closes the gap later.
        steps_[size_t(c.stepSlot_)] = nullptr;
        stepsHaveHoles_ = true;
    }
    c.stepSlot_ = -1;
    c.onDisable();
}

size_t World::liveComponentCount() const {
    return size_t(std::count_if(steps_.begin(), steps_.end(), [](Component* c) { return c != nullptr; }));
}

void World::notifyQuit() {
    // Like a step: a hook that removes components leaves holes, compacted after.
    ++stepDepth_;
    // Components enabled by a quit hook lie beyond this count and are not told. Unlike stepAll,
    // this also reaches components that have not started.
    const size_t count = steps_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = steps_[i]) c->onApplicationQuit();
    --stepDepth_;
    compactSteps();
}

void World::runStarts() {
    // Components enabled by a start hook are queued again and started in the next round. The limit
    // of 64 rounds stops starts that keep creating more; what is left waits for the next call.
    for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
        std::vector<ObjectId> pending;
        pending.swap(pendingStarts_);
        for (ObjectId id : pending) {
            auto* c = static_cast<Component*>(ObjectTable::get().find(id));
            // A component disabled before its turn is dropped here, but enabling it later queues
            // it again because started_ is still false.
            if (c && c->live_ && !c->started_) {
                // Set before the hook, so that start() switching its own component off and on
                // doesn't queue a second start.
                c->started_ = true;
                c->start();
            }
        }
    }
}

template <class Step>
void World::stepAll(Step step) {
    ++stepDepth_;
    // The count is fixed up front and slots are read by index, because a hook may append to steps_
    // and move its storage. Components that have not started are passed over until runStarts has
    // reached them.
    const size_t count = steps_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = steps_[i];
        if (c && c->started_) step(*c);
    }
    --stepDepth_;
    compactSteps();
}

void World::compactSteps() {
    // Moving entries during a pass, even an outer one, would make it skip or repeat components, so
    // the gaps wait until the depth is back to 0.
    if (!stepsHaveHoles_ || stepDepth_ > 0) return;
    size_t out = 0;
    for (Component* c : steps_) {
        if (!c) continue;
        // Order is kept and slots are renumbered: [A, null, B] becomes [A, B], and B's slot goes
        // from 2 to 1.
        c->stepSlot_ = int(out);
        steps_[out++] = c;
    }
    steps_.resize(out);
    stepsHaveHoles_ = false;
}

// ---- Destroying ----------------------------------------------------------------

void World::destroy(GameObject& object, float delay) {
    // The id is stored instead of a pointer, so an object queued twice or destroyed earlier is
    // simply not found later. due uses scaled time: a delay of 2 asked at time 10 falls due at 12,
    // and waits while the time scale is 0.
    PendingDestroy d{object.id(), false, clock_.time + double(delay)};
    (delay > 0 ? delayedDestroys_ : destroyQueue_).push_back(d);
}

void World::destroy(Component& component, float delay) {
    // The true flag tells flushDestroys which type to cast the found object to.
    PendingDestroy d{component.id(), true, clock_.time + double(delay)};
    (delay > 0 ? delayedDestroys_ : destroyQueue_).push_back(d);
}

void World::destroyImmediate(GameObject& object) { destroyNow(object); }
void World::destroyImmediate(Component& component) { destroyNow(component); }

void World::teardown(Component& c) {
    // Set first, so a hook that destroys this same component again returns at once from
    // destroyNow.
    c.destroying_ = true;
    ++GameObject::contentsVersion_;
    if (c.live_) disableComponent(c);
    // onDestroy is the counterpart of awake: a component on an object that was never active gets
    // neither.
    if (c.awoken_) c.onDestroy();
    scheduler_.forget(c.id());
}

void World::teardown(GameObject& o) {
    // Set before the hooks, so destroying the object again from one of them does nothing and
    // activationChanged ignores it.
    o.destroying_ = true;
    ++GameObject::contentsVersion_;
    // Hooks run in here may add or remove components and attach or move
    // children, so each list is walked again until a whole pass finds nothing
    // left to tear down. Whatever is still attached at the end is freed with
    // the object, and all of it has had its hooks.
    for (bool again = true; again;) {
        again = false;
        for (ObjectId id : componentIds(o))
            if (Component* c = lookUp(id); c && !c->destroying_) {
                teardown(*c);
                again = true;
            }
    }
    for (bool again = true; again;) {
        again = false;
        std::vector<ObjectId> children;
        for (Transform* child : o.transform_.children_) children.push_back(child->owner_->id());
        for (ObjectId id : children) {
            auto* child = static_cast<GameObject*>(ObjectTable::get().find(id));
            // A child that an earlier hook moved to another parent is no longer part of this
            // teardown.
            if (child && !child->destroying_ && child->transform_.parent_ == &o.transform_) {
                teardown(*child);
                again = true;
            }
        }
    }
    o.activeInHierarchy_ = false;
}

// Releases a tree whose hooks have already run. Children go first, each unlinked from its parent
// before it is freed.
void World::free(GameObject& o) {
    while (!o.transform_.children_.empty()) {
        Transform* child = o.transform_.children_.back();
        o.transform_.children_.pop_back();
        child->parent_ = nullptr;
        free(child->gameObject());
    }
    const size_t index = o.worldIndex_;
    assert(objects_[index].get() == &o);
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // The last object fills the gap: freeing A in [A, B, C] leaves [C, B], and C's index becomes
    // 0. When the object is itself last, its slot is already empty and must not be read, hence the
    // test.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();
    // Destructors run only after objects_ and its indices are consistent again.
    owned.reset();  // components die here, their ids with them
}

// Hooks run while the object is still attached to its parent; only then is it unlinked and freed.
// o is invalid on return.
void World::destroyNow(GameObject& o) {
    if (o.destroying_) return;
    teardown(o);
    o.transform_.detach();
    free(o);
}

void World::destroyNow(Component& c) {
    if (c.destroying_) return;
    teardown(c);
    auto& list = c.owner_->components_;
    // Searched after teardown, since the hooks may have changed the list. Erasing the entry frees
    // the component.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// Entries are copied to the queue and then removed under the same test, so each one moves exactly
// once.
void World::collectDueDestroys() {
    for (auto& d : delayedDestroys_)
        if (d.due <= clock_.time) destroyQueue_.push_back(d);
    std::erase_if(delayedDestroys_, [&](auto& d) { return d.due <= clock_.time; });
}

void World::flushDestroys() {
    // Destroy hooks may queue more destroys, which the next round handles. After 64 rounds the
    // remainder stays queued for the next flush.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        std::vector<PendingDestroy> queue;
        queue.swap(destroyQueue_);
        for (auto& d : queue) {
            Object* o = ObjectTable::get().find(d.id);
            if (!o) continue;
            if (d.isComponent) {
                destroyNow(*static_cast<Component*>(o));
            } else {
                destroyNow(*static_cast<GameObject*>(o));
            }
        }
    }
}

// ---- Finding -----------------------------------------------------------------

std::vector<GameObject*> World::rootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_)
        if (!t->owner_->isTemplate_ && !t->owner_->destroying_) out.push_back(t->owner_);
    return out;
}

namespace {
// Depth first: an object is compared before its descendants, and its whole subtree before its next
// sibling. An inactive object hides everything below it.
GameObject* findActiveByName(const std::vector<Transform*>& level, std::string_view name, bool deep) {
    for (Transform* t : level) {
        GameObject& o = t->gameObject();
        if (!o.activeInHierarchy() || o.isBeingDestroyed()) continue;
        if (o.name() == name) return &o;
        if (deep)
            if (GameObject* found = findActiveByName(t->children(), name, true)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* World::find(std::string_view path) const {
    const bool fromRoot = !path.empty() && path.front() == '/';
    if (fromRoot) path.remove_prefix(1);
    size_t slash = path.find('/');
    // Without a leading slash the first part may match at any depth; later parts match direct
    // children only. For "a/b" the first active "a" is taken, and the result is null if it has no
    // active child "b", even when another "a" does.
    GameObject* at = findActiveByName(roots_, path.substr(0, slash), !fromRoot);
    while (at && slash != std::string_view::npos) {
        path = path.substr(slash + 1);
        slash = path.find('/');
        at = findActiveByName(at->transform().children(), path.substr(0, slash), false);
    }
    return at;
}

GameObject* FindCache::find(std::string_view path) {
    World& world = World::current();
    // Any difference in World, path or either counter forces a new search. A failed search is
    // remembered too, so a missing name isn't searched for again until something changes.
    if (!valid_ || world_ != &world || path_ != path || hierarchy_ != Transform::hierarchyVersion() ||
        contents_ != GameObject::contentsVersion()) {
        GameObject* found = world.find(path);
        found_ = found ? Handle<GameObject>(found) : Handle<GameObject>();
        world_ = &world;
        path_ = path;
        hierarchy_ = Transform::hierarchyVersion();
        contents_ = GameObject::contentsVersion();
        valid_ = true;
    }
    return found_.get();
}

GameObject* World::findWithTag(std::string_view tag) const {
    // Goes in storage order, not hierarchy order. free moves the last object into gaps, so which
    // of several equally tagged objects comes first can change.
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// ---- Scenes --------------------------------------------------------------------

void World::registerScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

void World::loadScene(std::string name) {
    // An unknown name leaves a load that is already waiting in place; a known one replaces it, so
    // the last valid request of a frame wins.
    if (!hasScene(name)) {
        log::error("no scene named \"{}\"", name);
        return;
    }
    pendingScene_ = std::move(name);
}

void World::loadSceneNow(const std::string& name) {
    if (!hasScene(name)) {
        log::error("no scene named \"{}\"", name);
        return;
    }
    doSceneLoad(name);
}

void World::doSceneLoad(const std::string& asked) {
    const std::string name = asked;  // `asked` may be the waiting load's own name, reset here
    // Cleared before any hook or the builder runs, so a loadScene call from one of them is kept as
    // a new request.
    pendingScene_.reset();
    for (Transform* root : std::vector<Transform*>(roots_)) {
        GameObject& o = root->gameObject();
        // Only the mark on a root counts: its whole tree stays or goes with it. Template roots are
        // destroyed as well unless marked.
        if (!o.survives_) destroyNow(o);
    }
    // Carries out destroys still queued, on surviving objects too, before the systems are told and
    // the new scene is built.
    flushDestroys();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneUnloaded();
    // A scene's fixed steps begin afresh, so that it runs the same however
    // the frames before it fell (the time owed them is dropped, as if stepped).
    clock_.fixedTime += fixedAccumulator_;
    fixedAccumulator_ = 0;
    // Set before the builder runs, so code it calls already reads the new scene's name.
    sceneName_ = name;
    scenes_.at(name)(*this);
}

// ---- The frame -------------------------------------------------------------------

void World::runFrame(float realDelta) {
    World* outer = g_current;
    g_current = this;

    Clock& c = clock_;
    c.unscaledDeltaTime = std::clamp(realDelta, 0.f, c.maximumDeltaTime);
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    // Moves a fifth of the way to the newest delta: from 0.020 with a new delta of 0.030 it
    // becomes 0.022. The first frame has nothing to blend with and takes its delta as it is.
    c.smoothDeltaTime = c.frameCount == 0 ? c.deltaTime : c.smoothDeltaTime + (c.deltaTime - c.smoothDeltaTime) * 0.2f;
    ++c.frameCount;
    c.time += double(c.deltaTime);
    c.unscaledTime += double(c.unscaledDeltaTime);

    runStarts();

    fixedAccumulator_ += double(c.deltaTime);
    const double step = double(c.fixedDeltaTime);
    const float frameDelta = c.deltaTime;
    // Spends the saved time in whole steps: 0.05 s with a step of 0.02 runs two and keeps 0.01 for
    // later frames. The small tolerance keeps rounding from delaying a step that is due, and at
    // most 20 run per frame.
    for (int n = 0; fixedAccumulator_ + 1e-9 >= step && n < 20; ++n) {
        fixedAccumulator_ -= step;
        c.inFixedStep = true;
        // Time::deltaTime() gives the fixed step inside fixedUpdate and the systems' fixedStep;
        // the frame's value is back before sequences resume.
        c.deltaTime = c.fixedDeltaTime;
        stepAll([](Component& comp) { comp.fixedUpdate(); });
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(c.fixedDeltaTime);
        ++c.fixedStepCount;
        c.fixedTime += step;
        c.inFixedStep = false;
        c.deltaTime = frameDelta;
        scheduler_.resumeAfterFixedStep();
    }
    // True only when the limit of 20 was hit: 0.5 s saved at 0.02 a step leaves 0.1, which is
    // dropped so a slow frame doesn't burden the following ones.
    if (fixedAccumulator_ > step) fixedAccumulator_ = 0;  // dropped steps are not owed

    // Components enabled during the fixed steps start here and so still get this frame's update.
    runStarts();
    stepAll([](Component& comp) { comp.update(); });
    scheduler_.resumeDue();
    scheduler_.callDue();
    // Delayed destroys that are due join the queue now but run in flushDestroys below, so their
    // objects still get lateUpdate and are there for render.
    collectDueDestroys();
    stepAll([](Component& comp) { comp.lateUpdate(); });
    // By index: a system may add another one while it steps.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateStep(c.deltaTime);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
    scheduler_.resumeEndOfFrame();
    flushDestroys();
    // Last of the work on objects, so the old scene finishes its frame whole and the new one is
    // first stepped in the next.
    if (pendingScene_) doSceneLoad(*pendingScene_);
    input_.endFrame();

    g_current = outer;
}

void World::redraw() {
    // Systems that ask for World::current() while drawing must get this World; the earlier one is
    // put back afterwards.
    World* outer = g_current;
    g_current = this;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
    g_current = outer;
}

}  // namespace pw
