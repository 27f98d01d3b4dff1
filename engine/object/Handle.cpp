/*
 * Hands out and retires the ids behind handles, recycling slots through a free list kept inside
 * the table, and makes type names readable for messages. An id is valid only while its generation
 * equals its slot's, so reusing a slot does not revive old handles.
 */
#include "engine/object/Handle.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace pw {

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates with malloc, so the buffer goes back through free, which accepts
    // null.
    std::free(demangled);
    // Drop namespaces ("pw::ui::Image" → "Image"), but not inside template arguments.
    const size_t angle = name.find('<');
    // Searching backwards from the bracket keeps arguments whole: "pw::Handle<pw::Image>" gives
    // "Handle<pw::Image>".
    const size_t colon = name.rfind("::", angle);
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

void failStaleHandle(const std::type_info& type) {
    // Straight to stderr: the log may be the very thing being torn down.
    std::fprintf(stderr, "pinwheel: a Handle<%s> was dereferenced after its object was destroyed (or was never set)\n",
                 readableTypeName(type).c_str());
    std::fflush(stderr);
    std::abort();
}

ObjectTable& ObjectTable::get() {
    static ObjectTable table;
    return table;
}

ObjectId ObjectTable::reserve() {
    uint32_t slot = freeHead_;
    // Slot 0 is never handed out, so 0 also marks the end of the free list.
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
    // A second removal of the same id stops here, so a slot cannot enter the free list twice.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    s.nextFree = freeHead_;
    freeHead_ = id.slot;
    --live_;
}

}  // namespace pw
