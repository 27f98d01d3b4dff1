#pragma once
// Checked handles. Every GameObject and Component is registered in one table
// under an id of (slot, generation); a Handle keeps only the id, so a handle
// to a destroyed object tests false instead of dangling. Copying a handle
// while an object tree is being copied re-points it at the copy when it named
// something inside that tree (see Cloner in World.cpp). Dereferencing a
// handle whose object is gone (`*h`, `h->f()`) stops the program with a
// message naming the type, instead of following a null pointer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace pw {

class Object;

/// The readable class name of a type ("pw::Image" → "Image").
std::string readableTypeName(const std::type_info& type);
/// Reports a dereferenced stale or null handle of `type` and aborts.
[[noreturn]] void failStaleHandle(const std::type_info& type);

struct ObjectId {
    uint32_t slot = 0;  // 0 is never used: a default id is null
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return slot != 0; }
};

/// The table behind every handle. One per process; single-threaded.
class ObjectTable {
public:
    static ObjectTable& get();

    ObjectId add(Object* object);
    /// Reserves an id whose object is set later (used while copying trees).
    ObjectId reserve();
    void fill(ObjectId id, Object* object);
    void remove(ObjectId id);
    Object* find(ObjectId id) const {
        if (id.slot == 0 || id.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }
    size_t liveCount() const { return live_; }

    /// While a tree is being copied, ids of objects inside it map to the
    /// ids of their copies; handle copies consult this.
    const std::unordered_map<uint64_t, ObjectId>* remap = nullptr;
    static uint64_t key(ObjectId id) { return (uint64_t(id.slot) << 32) | id.generation; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    std::vector<Slot> slots_{1};
    uint32_t freeHead_ = 0;
    size_t live_ = 0;
};

/// Base of everything a handle can name.
class Object {
public:
    Object() : id_(ObjectTable::get().add(this)) {}
    virtual ~Object() { ObjectTable::get().remove(id_); }
    Object(const Object&) : id_(ObjectTable::get().add(this)) {}
    Object& operator=(const Object&) { return *this; }

    ObjectId id() const { return id_; }

protected:
    friend class World;
    struct ReservedId {
        ObjectId id;
    };
    explicit Object(ReservedId r) : id_(r.id) { ObjectTable::get().fill(id_, this); }
    /// Moves this object onto an id reserved earlier (the copy of a tree).
    void adoptId(ObjectId reserved) {
        ObjectTable::get().remove(id_);
        id_ = reserved;
        ObjectTable::get().fill(id_, this);
    }

private:
    ObjectId id_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* object) : id_(object ? object->id() : ObjectId{}) {}
    Handle(const T& object) : id_(object.id()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    Handle(const Handle& other) : id_(remapped(other.id_)) {}
    Handle& operator=(const Handle& other) {
        id_ = remapped(other.id_);
        return *this;
    }

    /// The object, or nullptr once it is destroyed.
    T* get() const { return static_cast<T*>(ObjectTable::get().find(id_)); }
    /// The object; a handle whose object is gone stops the program.
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(const T* o) const { return get() == o; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

private:
    T& checked() const {
        T* object = get();
        if (!object) failStaleHandle(typeid(T));
        return *object;
    }
    static ObjectId remapped(ObjectId id) {
        const auto* map = ObjectTable::get().remap;
        if (!map || !id) return id;
        auto it = map->find(ObjectTable::key(id));
        return it != map->end() ? it->second : id;
    }
    ObjectId id_;
};

}  // namespace pw
