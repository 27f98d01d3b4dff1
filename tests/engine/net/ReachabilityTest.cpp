/*
 * Checks how the engine decides whether the network is reachable: through an override that
 * replaces the real answer, and through the rule that judges a list of interfaces. The rule takes
 * the list as a parameter, so hand-made lists can play machines with no cable, no address or only
 * IPv6.
 */
#include "engine/net/Reachability.h"

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <string>
#include <vector>

namespace {

struct Forced : ::testing::Test {
    // The override outlives a test, so it is cleared here, even after a failed expectation.
    void TearDown() override { pw::setReachabilityOverride(std::nullopt); }
};

TEST_F(Forced, OverrideWinsBothWaysAndClears) {
    pw::setReachabilityOverride(true);
    EXPECT_TRUE(pw::networkReachable());
    pw::setReachabilityOverride(false);
    EXPECT_FALSE(pw::networkReachable());
    pw::setReachabilityOverride(std::nullopt);
    EXPECT_FALSE(pw::reachabilityOverride().has_value());
    (void)pw::networkReachable();  // whatever the machine says; it must not fail
}

// A hand-made interface list, as getifaddrs would give it.
struct FakeInterfaces {
    struct Entry {
        const char* name;
        unsigned flags;
        int family;  // AF_UNSPEC: no address
    };
    // Both vectors get their full size first, as the nodes point into them; growing them later
    // would leave those pointers dangling. Names are borrowed, so the strings must outlive the
    // list.
    explicit FakeInterfaces(const std::vector<Entry>& entries)
        : nodes(entries.size()), addrs(entries.size()) {
        for (size_t i = 0; i < entries.size(); ++i) {
            nodes[i].ifa_name = const_cast<char*>(entries[i].name);
            nodes[i].ifa_flags = entries[i].flags;
            addrs[i].ss_family = sa_family_t(entries[i].family);
            nodes[i].ifa_addr =
                entries[i].family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&addrs[i]);
            nodes[i].ifa_next = i + 1 < entries.size() ? &nodes[i + 1] : nullptr;
        }
    }
    // An empty list is a null pointer, as there is no first node.
    const ifaddrs* list() const { return nodes.empty() ? nullptr : &nodes[0]; }
    std::vector<ifaddrs> nodes;
    std::vector<sockaddr_storage> addrs;
};

TEST(Reachability, OnlyARunningNonLoopbackInterfaceWithAnAddressCounts) {
    const unsigned upRunning = IFF_UP | IFF_RUNNING;
    struct Case {
        std::string what;
        std::vector<FakeInterfaces::Entry> interfaces;
        bool reachable;
    };
    // An interface may appear more than once, since getifaddrs gives one node per address. A
    // link-layer address (AF_PACKET) does not count as one here.
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {{"lo", upRunning | IFF_LOOPBACK, AF_INET}}, false},
        {"cable out (up, not running)",
         {{"lo", upRunning | IFF_LOOPBACK, AF_INET}, {"eth0", IFF_UP, AF_INET}},
         false},
        {"down", {{"wlan0", IFF_RUNNING, AF_INET}}, false},
        {"link without an address", {{"eth0", upRunning, AF_PACKET}, {"eth0", upRunning, AF_UNSPEC}}, false},
        {"IPv4", {{"lo", upRunning | IFF_LOOPBACK, AF_INET}, {"eth0", upRunning, AF_INET}}, true},
        {"IPv6 only", {{"wlan0", upRunning, AF_INET6}}, true},
    };
    for (const Case& c : cases) {
        FakeInterfaces fake(c.interfaces);
        EXPECT_EQ(pw::anyInterfaceUp(fake.list()), c.reachable) << c.what;
    }
}

}  // namespace
