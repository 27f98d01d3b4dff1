#pragma once
// The platform side of the request bridge: static methods of the native class
// `JarClass` on the phone, called by name. Only AndroidInterfaceHandler talks
// to it. The phone's implementation (android/JniNativeBridge.cpp) is linked into
// the game on Android only; tests put a recorder in its place, and call the
// phone's in a JVM where a JDK is found (tests/game/bridge/android).
//
// Every call carries the platform's current activity as its last argument;
// the implementation reads it anew for each call, so it is not part of the
// arguments here. The game uses no result of any call: the native side
// answers later, from whatever thread it likes, with messages for the
// bridge's entry points (Receiver and the others), which the bridge takes on
// the game thread once a frame.
#include <memory>
#include <string>
#include <variant>
#include <vector>

class NativeBridge {
  public:
    using Argument = std::variant<bool, int, float, std::string>;
    /// A text the native side sent to one of the bridge's entry points.
    struct Message {
        enum class To { Receiver, SetExternalPreferences, SetMainActivityClassName, ScreenShotPath };
        To to;
        std::string text;
        bool operator==(const Message&) const = default;
    };
    virtual ~NativeBridge() = default;
    /// Calls the native static method `method` ("showVideoAds") with `arguments`.
    virtual void call(const std::string& method, const std::vector<Argument>& arguments) = 0;
    /// The messages sent since the last take, oldest first.
    virtual std::vector<Message> takeMessages() { return {}; }

    /// The phone's native bridge, or null on a platform without one (the
    /// desktop): then the bridge answers every request itself.
    static std::unique_ptr<NativeBridge> platform();
};
