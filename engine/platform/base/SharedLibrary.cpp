/*
 * Wraps dlopen and dlsym, keeping failures as error text; the handle is never closed, so bound
 * functions outlive the object.
 */
#include "engine/platform/base/SharedLibrary.h"

#include <dlfcn.h>

namespace pw {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    // RTLD_NOW makes unresolved functions fail here, not at their first call.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = "cannot load " + soname_ + (why ? std::string(": ") + why : std::string());
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* found = dlsym(handle_, name);
    if (!found) error_ = soname_ + " has no " + name;
    return found;
}

}  // namespace pw
