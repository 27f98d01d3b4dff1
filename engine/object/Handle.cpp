#include "engine/object/Handle.h"

#include <cassert>

namespace pw {

ObjectTable& ObjectTable::get() {
    static ObjectTable table;
    return table;
}

ObjectId ObjectTable::reserve() {
    uint32_t slot = freeHead_;
    if (slot != 0) {
        freeHead_ = slots_[slot].nextFree;
    } else {
        slot = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot].object = nullptr;
    ++live_;
    return ObjectId{slot, slots_[slot].generation};
}

ObjectId ObjectTable::add(Object* object) {
    ObjectId id = reserve();
    slots_[id.slot].object = object;
    return id;
}

void ObjectTable::fill(ObjectId id, Object* object) {
    assert(id.slot < slots_.size() && slots_[id.slot].generation == id.generation);
    slots_[id.slot].object = object;
}

void ObjectTable::remove(ObjectId id) {
    if (id.slot == 0 || id.slot >= slots_.size()) return;
    Slot& s = slots_[id.slot];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    s.nextFree = freeHead_;
    freeHead_ = id.slot;
    --live_;
}

}  // namespace pw
