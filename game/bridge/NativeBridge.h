#pragma once
// The platform side of the request bridge: static methods of the native class
// `JarClass` on the phone, called by name. Only AndroidInterfaceHandler talks
// to it. The phone's implementation (android/JniNativeBridge.cpp) is linked into
// the game on Android only; tests put a recorder in its place, and call the
// phone's in a JVM where a JDK is found (tests/game/bridge/android).
//
// Every call carries the platform's current activity as its last argument;
// the implementation reads it anew for each call, so it is not part of the
// arguments here. The game uses no result of any call.
#include <memory>
#include <string>
#include <variant>
#include <vector>

class NativeBridge {
  public:
    using Argument = std::variant<bool, int, float, std::string>;
    virtual ~NativeBridge() = default;
    /// Calls the native static method `method` ("showVideoAds") with `arguments`.
    virtual void call(const std::string& method, const std::vector<Argument>& arguments) = 0;

    /// The phone's native bridge, or null on a platform without one (the
    /// desktop): then the bridge answers every request itself.
    static std::unique_ptr<NativeBridge> platform();
};
