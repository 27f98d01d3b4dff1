#pragma once
// Whether the device has a network: some interface other than loopback is up
// and running with an IPv4 or IPv6 address. A setting can force the answer
// (offline play, tests).

#include <optional>

struct ifaddrs;

namespace pw {

/// The forced answer when set, else what the interfaces say.
bool networkReachable();

/// Forces networkReachable() to `forced`; nullopt asks the interfaces again.
void setReachabilityOverride(std::optional<bool> forced);
std::optional<bool> reachabilityOverride();

/// The rule applied to a getifaddrs list (null-terminated chain).
bool anyInterfaceUp(const ifaddrs* list);

}  // namespace pw
