#pragma once
// Components: the behaviours attached to GameObjects. Lifecycle, in order:
// awake (the first time the object is active) → onEnable (each time the
// component becomes enabled in an active object) → start (before its first
// step) → update / fixedUpdate / lateUpdate → onDisable → onDestroy.
// Derive game components from Behaviour<T>, which gives them copying (for
// templates) and their class name.

#include "engine/object/Handle.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace pw {

class GameObject;
class Transform;
class World;
struct Contact;
class Sequence;
class SequenceRef;

/// A small number per concrete component class, handed out as each class is
/// first used. Look-ups by type compare these instead of casting every
/// component they pass (a failed dynamic_cast compares type names).
using ComponentTypeIndex = std::uint32_t;
ComponentTypeIndex nextComponentTypeIndex();
template <class T>
ComponentTypeIndex componentTypeIndexOf() {
    static const ComponentTypeIndex index = nextComponentTypeIndex();
    return index;
}

/// Which member function a delayed call runs: the member pointer's bytes,
/// compared as they are (no allocation to make, copy or compare one).
struct CallKey {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const CallKey&) const = default;
};

class Component : public Object {
public:
    Component() = default;
    /// A copy keeps the enabled flag and the fields, never run-time state.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, in an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual std::string_view typeName() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    /// The index of this component's concrete class.
    virtual ComponentTypeIndex typeIndex() const = 0;

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// The app is quitting: called once on every live component (enabled, in
    /// an active object) before the objects are torn down.
    virtual void onApplicationQuit() {}
    /// First contact of this object's collider with another (physics).
    virtual void onContact(const Contact&) {}
    /// Adds this component's fields to the automation snapshot of its object.
    virtual void describe(nlohmann::json&) const {}

    // Timed sequences owned by this component (see engine/time/Sequence.h).
    SequenceRef startSequence(Sequence sequence);
    void stopSequence(const SequenceRef& sequence);
    void stopAllSequences();

    // Delayed and repeated calls of member functions of this component.
    template <class T>
    void invoke(void (T::*method)(), float delay);
    template <class T>
    void invokeRepeating(void (T::*method)(), float delay, float period);
    template <class T>
    void cancelInvoke(void (T::*method)());
    void cancelInvoke();
    template <class T>
    bool isInvoking(void (T::*method)()) const;
    bool isInvoking() const;

    // Look-ups on the owning object, for brevity.
    template <class T>
    T* getComponent() const;

private:
    friend class GameObject;
    friend class World;
    template <class T>
    static CallKey methodKey(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(CallKey::bytes));
        CallKey key;
        std::memcpy(key.bytes, &method, sizeof(method));
        return key;
    }
    template <class T>
    static void callThrough(Component& self, const CallKey& key) {
        void (T::*method)();
        std::memcpy(&method, key.bytes, sizeof(method));
        (static_cast<T&>(self).*method)();
    }
    void scheduleCall(const CallKey& key, void (*call)(Component&, const CallKey&), float delay, float period,
                      bool repeating);
    void cancelCall(const CallKey& key);
    bool hasCall(const CallKey& key) const;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable ran and onDisable has not yet
    bool destroying_ = false;
    int stepSlot_ = -1;  // index in the World's step list while live
};

/// Base of concrete components: `class Spinner : public Behaviour<Spinner>`.
/// Base may be another component class to extend it.
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::string_view typeName() const override {
        static const std::string name = readableTypeName(typeid(Derived));
        return name;
    }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    ComponentTypeIndex typeIndex() const override { return componentTypeIndexOf<Derived>(); }
};

/// The component as a T (a component class, a base of some, or an interface
/// some implement), or nullptr. Whether a concrete class is a T is learnt
/// once per pair of classes, and for an interface beside Component also
/// where in that class the T sits; after that a look-up casts nothing.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        // By concrete class index: -1 not yet asked, 0 not a T, 1 a T.
        static std::vector<signed char> isT;
        const ComponentTypeIndex index = c->typeIndex();
        if (index >= isT.size()) isT.resize(index + 1, -1);
        if (isT[index] < 0) isT[index] = dynamic_cast<T*>(c) != nullptr;
        return isT[index] ? static_cast<T*>(c) : nullptr;
    } else {
        // By concrete class index: how far the T lies from the Component
        // in that class (no virtual bases here, so it is the same in every
        // object of the class), or kUnknown / kNotT.
        constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNotT = PTRDIFF_MIN + 1;
        static std::vector<std::ptrdiff_t> offset;
        const ComponentTypeIndex index = c->typeIndex();
        if (index >= offset.size()) offset.resize(index + 1, kUnknown);
        if (offset[index] == kUnknown) {
            T* t = dynamic_cast<T*>(c);
            offset[index] = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotT;
        }
        if (offset[index] == kNotT) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset[index]);
    }
}
template <class T>
const T* componentAs(const Component* c) {
    return componentAs<T>(const_cast<Component*>(c));
}

template <class T>
void Component::invoke(void (T::*method)(), float delay) {
    static_assert(std::is_base_of_v<Component, T>);
    // The method pointer travels in the key, so one trampoline serves all.
    scheduleCall(methodKey(method), &callThrough<T>, delay, 0, false);
}

template <class T>
void Component::invokeRepeating(void (T::*method)(), float delay, float period) {
    scheduleCall(methodKey(method), &callThrough<T>, delay, period, true);
}

template <class T>
void Component::cancelInvoke(void (T::*method)()) {
    cancelCall(methodKey(method));
}

template <class T>
bool Component::isInvoking(void (T::*method)()) const {
    return hasCall(methodKey(method));
}

}  // namespace pw
