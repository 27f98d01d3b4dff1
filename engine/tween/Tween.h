#pragma once
// Tweens: a property of a GameObject moving from its current value to a
// target over a time along an easing curve. Game code starts them with the
// current World's tween system and sets options on the returned Tween:
//
//   tweens().moveTo(card, {0, 0, 0}, 0.5f).ease(Ease::easeOutSine).onComplete(&Card::settled, *this);
//   tweens().moveTo(body, TweenAxis::Y, 0.2f, 0.1f).ease(Ease::spring);
//   tweens().alphaTo(popup, 0.f, 0.5f).delay(0.1f);
//
// What can be tweened: local or world position (all axes, or one axis, the
// others left free), local scale, the colour or only the alpha of the first
// Colorable component of the object, and a plain float handed to a setter.
//
// Timing. A tween lives on game time (or real time with ignoreTimeScale) and
// is advanced once a frame, after the late updates. Its clock starts when it
// is made: it starts after `delay` seconds, reading its start value then (at
// the frame boundary nearest that moment, so whatever moved the object
// meanwhile, a replaced tween included, is taken into account), and
// it sits exactly on its target `delay + duration` seconds after it was made,
// when its completion call runs (at 60 frames a second: a 0.1 s delay and a
// 0.5 s move made in frame n end in frame n + 36). Options are read when the
// tween starts, so set them in the statement that makes it. The default
// curve is linear. Nothing is random: the same frames give the same values.
//
// Several tweens may run on one object when they drive different
// properties. When a tween starts, it replaces (drops, without completion
// calls) every running tween of the same object that drives any of the same
// values: a position tween takes over position axes it shares with another,
// a colour tween takes over an alpha tween and the other way round, and so
// on. A tween still in its delay is not replaced; it takes over when it
// starts. Value tweens never replace one another.
//
// Lifetime. A tween of a destroyed object is dropped silently; a tween of an
// inactive object is paused until it is active again. Completion calls of a
// component's member function go through a Handle: they are skipped when the
// component is gone. Looping tweens run until stopped; their completion call
// runs at the end of each cycle (each leg for ping-pong). The delay applies
// to the first cycle only.

#include "engine/object/World.h"
#include "engine/tween/Easing.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace pw {

/// The property a tween drives; used to stop tweens of one kind.
enum class TweenKind { Position, Scale, Color, Alpha, Value };
enum class TweenLoop { None, Loop, PingPong };
enum class TweenAxis { X, Y, Z };

namespace detail {
struct TweenState;
}

/// Options of one tween. A Tween may be kept: once its tween is over it does nothing.
class Tween {
  public:
    Tween() = default;

    Tween& delay(float seconds);
    Tween& ease(Ease curve);
    Tween& loop(TweenLoop mode);
    /// Runs on real time, unaffected by the time scale.
    Tween& ignoreTimeScale(bool ignore = true);
    /// Calls `method` on `component` when the tween is over, unless the component is gone by then.
    /// Extra arguments are stored by value (pass handles, not raw pointers, to objects).
    template <class T, class C, class... Args, class... Given>
    requires std::is_base_of_v<T, C> && std::is_base_of_v<Component, C> Tween& onComplete(
        void (T::*method)(Args...), C& component, Given&&... args) {
        return onComplete([h = Handle<C>(component), method, ... a = std::decay_t<Args>(args)]() mutable {
            if (C* c = h.get()) (c->*method)(a...);
        });
    }
    Tween& onComplete(std::function<void()> call);

    /// Waiting for its delay or running.
    bool running() const;
    /// Drops the tween where it is, without its completion call.
    void stop();

  private:
    friend class TweenSystem;
    explicit Tween(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
    std::weak_ptr<detail::TweenState> state_;
};

class TweenSystem : public System {
  public:
    explicit TweenSystem(World& world) : world_(world) {}
    ~TweenSystem() override;

    /// Local position to `target`.
    Tween moveTo(Handle<GameObject> object, glm::vec3 target, float duration);
    /// One local coordinate to `target`; the others stay free.
    Tween moveTo(Handle<GameObject> object, TweenAxis axis, float target, float duration);
    /// World position to `target`.
    Tween moveWorldTo(Handle<GameObject> object, glm::vec3 target, float duration);
    Tween moveWorldTo(Handle<GameObject> object, TweenAxis axis, float target, float duration);
    /// Local scale to `target`.
    Tween scaleTo(Handle<GameObject> object, glm::vec3 target, float duration);
    /// Colour of the object's first Colorable to `target`.
    Tween colorTo(Handle<GameObject> object, glm::vec4 target, float duration);
    /// Alpha alone of the object's first Colorable to `alpha`.
    Tween alphaTo(Handle<GameObject> object, float alpha, float duration);
    /// A float from `from` to `to`, handed to `setter` each frame; lives as long as `owner`.
    Tween value(Handle<GameObject> owner, float from, float to, float duration,
                std::function<void(float)> setter);
    /// A float handed to a member function of a component; ends with the component.
    template <class T, class C>
    requires std::is_base_of_v<T, C> && std::is_base_of_v<Component, C> Tween value(C& component,
                                                                                    void (T::*setter)(float),
                                                                                    float from, float to,
                                                                                    float duration) {
        Handle<C> h(component);
        return value(Handle<GameObject>(&component.gameObject()), from, to, duration, [h, setter](float v) {
            if (C* c = h.get()) (c->*setter)(v);
        });
    }

    /// Drops every tween of the object (value tweens it owns included), without completion calls.
    void stop(Handle<GameObject> object);
    /// Drops the object's tweens of one kind.
    void stop(Handle<GameObject> object, TweenKind kind);
    /// Tweens of the object waiting or running.
    size_t count(Handle<GameObject> object) const;
    size_t count(Handle<GameObject> object, TweenKind kind) const;
    size_t count() const;

    void lateStep(float dt) override;
    void sceneUnloaded() override;

  private:
    Tween add(std::shared_ptr<detail::TweenState> state);
    void begin(detail::TweenState& s);
    void advance(detail::TweenState& s, double dt);
    double frameTime(const detail::TweenState& s, float frameDelta) const;
    void apply(detail::TweenState& s, float k);
    void sweep();

    World& world_;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

/// The current World's tween system, added to it on first use.
TweenSystem& tweens();

}  // namespace pw
