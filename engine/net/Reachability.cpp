/*
 * Decides whether the device counts as online. A forced answer wins; otherwise each desktop call
 * lists the interfaces afresh and applies anyInterfaceUp() to them, so nothing is cached. The
 * forced answer is one variable shared by the setter, the getter and networkReachable(), without a
 * lock.
 */
#include "engine/net/Reachability.h"

#include "engine/platform/base/Log.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pw {
namespace {

std::optional<bool>& forcedAnswer() {
    static std::optional<bool> forced;
    return forced;
}

}  // namespace

bool anyInterfaceUp(const ifaddrs* list) {
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        // An interface can be listed without an address, so this test must precede reading the
        // family.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        // One fitting entry is enough, and a link-local address counts too.
        if (family == AF_INET || family == AF_INET6) return true;
    }
    return false;
}

bool networkReachable() {
    if (forcedAnswer()) return *forcedAnswer();
#ifdef __EMSCRIPTEN__
    // A page sees no interfaces; the browser says whether it is online.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#endif
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log::warn("network: cannot list the interfaces ({}); taking the device as offline",
                  std::strerror(errno));
        return false;
    }
    const bool up = anyInterfaceUp(list);
    // The list is ours to free, but only after the walk over it.
    freeifaddrs(list);
    return up;
}

void setReachabilityOverride(std::optional<bool> forced) {
    forcedAnswer() = forced;
}

std::optional<bool> reachabilityOverride() {
    return forcedAnswer();
}

}  // namespace pw
