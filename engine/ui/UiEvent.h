#pragma once
// A call of a component's member function kept by a UI control (a button's
// press, a slider's new value, a paged view's new page). It holds the target
// through a Handle and the member function as plain bytes, so a copy of a
// template re-points it at the copied component like any other handle, and
// a call to a destroyed target is skipped. A std::function capturing a
// Handle would keep naming the original; use this for anything that is
// copied.

#include "engine/object/Component.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace pw::ui {

template <class... Args>
class MemberCall {
  public:
    MemberCall() = default;
    template <class T>
    MemberCall(T& target, void (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Component, T>, "the target must be a component");
        target_ = Handle<Component>(static_cast<Component*>(&target));
        key_.assign(sizeof(method), '\0');
        std::memcpy(key_.data(), &method, sizeof(method));
        call_ = &callThrough<T>;
    }

    /// True when the target still lives (and so would be called).
    explicit operator bool() const { return call_ && target_; }
    Component* target() const { return target_.get(); }

    /// Calls the target; false when it is gone.
    bool operator()(Args... args) const {
        Component* t = target_.get();
        if (!call_ || !t) return false;
        call_(*t, key_, args...);
        return true;
    }

  private:
    template <class T>
    static void callThrough(Component& self, const std::string& key, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, key.data(), sizeof(method));
        (static_cast<T&>(self).*method)(args...);
    }

    Handle<Component> target_;
    std::string key_;
    void (*call_)(Component&, const std::string&, Args...) = nullptr;
};

}  // namespace pw::ui
