/*
 * Animates object properties and plain floats along easing curves, one step a frame. The starting
 * functions fill a TweenState and pass it to add, which stores it in the system and returns a
 * Tween holding only a weak reference. lateStep then drives each state: begin reads the start
 * value and ousts overlapping tweens, advance moves its time on, and apply writes the eased value.
 * Stopping or finishing merely marks a state dead; sweep erases it later, so the list does not
 * shrink under the loops that call into game code.
 */
#include "engine/tween/Tween.h"

#include "engine/object/Colorable.h"
#include "engine/platform/base/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pw {

namespace detail {

// Bits of the values a tween drives; overlapping tweens replace each other.
enum Channel : unsigned {
    // The three position bits must stay consecutive in X, Y, Z order, because axisChannel shifts
    // kPosX by the axis number: Z gives 1 << 2 = 4.
    kPosX = 1,
    kPosY = 2,
    kPosZ = 4,
    kScale = 8,
    kRgb = 16,
    kAlpha = 32,
};

struct TweenState {
    TweenKind kind = TweenKind::Value;
    // Zero for value tweens, which therefore replace nothing and are replaced by nothing.
    unsigned channels = 0;
    // Not part of the channels: a world move and a local move of the same axis compete and replace
    // each other.
    bool world = false;  // position in world space
    int axis = -1;       // one position axis, or -1 for all
    Handle<GameObject> target;
    // Read from the object in begin, not when the tween is made; only value tweens get it up
    // front.
    glm::vec4 from{0};
    glm::vec4 to{0};
    float duration = 0;
    float delay = 0;
    Ease curve = Ease::linear;
    TweenLoop loop = TweenLoop::None;
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;
    std::function<void(float)> setter;

    long bornFrame = 0;
    // Set by begin once the start value is known; until then the tween neither moves nor can be
    // replaced.
    bool started = false;
    bool dead = false;
    bool forward = true;  // ping-pong leg
    double waited = 0;    // seconds of delay elapsed
    double elapsed = 0;   // seconds into the current cycle
    double excess = -1;   // seconds past the delay in the frame it ended, until used
};

}  // namespace detail

using detail::TweenState;

namespace {

// Frame times summed in floats miss round figures by a hair; a tween within
// this of its end has arrived.
constexpr double kTimeEpsilon = 1e-5;
// Shortest cycle of a looping tween, so a loop always makes progress.
constexpr float kMinLoopDuration = 1e-3f;

Colorable* colorableOf(GameObject& object) {
    return object.getComponent<Colorable>();
}

// begin and apply both read through here, so start values and untouched axes are in the space the
// tween writes to.
glm::vec3 readPosition(const TweenState& s, GameObject& o) {
    return s.world ? o.transform().position() : o.transform().localPosition();
}

}  // namespace

// ---- Tween options ------------------------------------------------------------

Tween& Tween::delay(float seconds) {
    // An empty Tween, or one whose state has been erased, fails the lock, so each option in a
    // chain quietly does nothing.
    if (auto s = state_.lock()) s->delay = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::ease(Ease curve) {
    if (auto s = state_.lock()) s->curve = curve;
    return *this;
}

Tween& Tween::loop(TweenLoop mode) {
    if (auto s = state_.lock()) s->loop = mode;
    return *this;
}

Tween& Tween::ignoreTimeScale(bool ignore) {
    if (auto s = state_.lock()) s->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> call) {
    if (auto s = state_.lock()) s->onComplete = std::move(call);
    return *this;
}

bool Tween::running() const {
    auto s = state_.lock();
    // The target is tested too, since a destroyed object's tween stays in the list until the next
    // sweep. A tween paused on an inactive object still counts as running.
    return s && !s->dead && s->target;
}

void Tween::stop() {
    if (auto s = state_.lock()) s->dead = true;
}

// ---- Starting tweens ----------------------------------------------------------

TweenSystem::~TweenSystem() = default;

Tween TweenSystem::add(std::shared_ptr<TweenState> state) {
    if (!state->target) return Tween();  // nothing to animate: dropped like a destroyed object
    // A zero duration is allowed: advance lands such a tween on its target in its first step,
    // before any division by the duration.
    state->duration = std::max(0.f, state->duration);
    state->bornFrame = world_.clock().frameCount;
    // Made before the move below, which leaves state empty.
    Tween handle(state);
    tweens_.push_back(std::move(state));
    return handle;
}

namespace {
std::shared_ptr<TweenState> makeState(TweenKind kind, unsigned channels, Handle<GameObject> target,
                                      float duration) {
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    s->channels = channels;
    s->target = target;
    s->duration = duration;
    return s;
}
unsigned axisChannel(TweenAxis axis) {
    return detail::kPosX << static_cast<unsigned>(axis);
}
}  // namespace

Tween TweenSystem::moveTo(Handle<GameObject> object, glm::vec3 target, float duration) {
    auto s = makeState(TweenKind::Position, detail::kPosX | detail::kPosY | detail::kPosZ, object, duration);
    s->to = glm::vec4(target, 0);
    return add(std::move(s));
}

Tween TweenSystem::moveTo(Handle<GameObject> object, TweenAxis axis, float target, float duration) {
    auto s = makeState(TweenKind::Position, axisChannel(axis), object, duration);
    // Only this component of from and to is used; apply takes the other two from the object.
    s->axis = static_cast<int>(axis);
    s->to[s->axis] = target;
    return add(std::move(s));
}

Tween TweenSystem::moveWorldTo(Handle<GameObject> object, glm::vec3 target, float duration) {
    auto s = makeState(TweenKind::Position, detail::kPosX | detail::kPosY | detail::kPosZ, object, duration);
    s->world = true;
    s->to = glm::vec4(target, 0);
    return add(std::move(s));
}

Tween TweenSystem::moveWorldTo(Handle<GameObject> object, TweenAxis axis, float target, float duration) {
    auto s = makeState(TweenKind::Position, axisChannel(axis), object, duration);
    s->world = true;
    s->axis = static_cast<int>(axis);
    s->to[s->axis] = target;
    return add(std::move(s));
}

Tween TweenSystem::scaleTo(Handle<GameObject> object, glm::vec3 target, float duration) {
    auto s = makeState(TweenKind::Scale, detail::kScale, object, duration);
    s->to = glm::vec4(target, 0);
    return add(std::move(s));
}

Tween TweenSystem::colorTo(Handle<GameObject> object, glm::vec4 target, float duration) {
    auto s = makeState(TweenKind::Color, detail::kRgb | detail::kAlpha, object, duration);
    s->to = target;
    return add(std::move(s));
}

Tween TweenSystem::alphaTo(Handle<GameObject> object, float alpha, float duration) {
    auto s = makeState(TweenKind::Alpha, detail::kAlpha, object, duration);
    // Alpha is component 3, the one apply reads with at(3).
    s->to.a = alpha;
    return add(std::move(s));
}

Tween TweenSystem::value(Handle<GameObject> owner, float from, float to, float duration,
                         std::function<void(float)> setter) {
    auto s = makeState(TweenKind::Value, 0, owner, duration);
    // begin leaves value tweens alone, so their start is set here.
    s->from.x = from;
    s->to.x = to;
    s->setter = std::move(setter);
    return add(std::move(s));
}

// ---- Stopping and counting ----------------------------------------------------

void TweenSystem::stop(Handle<GameObject> object) {
    // Marks without erasing, so a completion call may use this while lateStep is walking the list.
    for (auto& s : tweens_)
        if (s->target == object) s->dead = true;
}

void TweenSystem::stop(Handle<GameObject> object, TweenKind kind) {
    for (auto& s : tweens_)
        if (s->target == object && s->kind == kind) s->dead = true;
}

size_t TweenSystem::count(Handle<GameObject> object) const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [&](auto& s) { return !s->dead && s->target && s->target == object; }));
}

size_t TweenSystem::count(Handle<GameObject> object, TweenKind kind) const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [&](auto& s) {
        return !s->dead && s->target && s->target == object && s->kind == kind;
    }));
}

size_t TweenSystem::count() const {
    return size_t(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& s) { return !s->dead && s->target; }));
}

// ---- The frame step -----------------------------------------------------------

void TweenSystem::begin(TweenState& s) {
    GameObject* o = s.target.get();
    if (!o) {
        s.dead = true;
        return;
    }
    switch (s.kind) {
        case TweenKind::Position: {
            const glm::vec3 p = readPosition(s, *o);
            // A one-axis tween needs just its own coordinate as a start.
            if (s.axis >= 0)
                s.from[s.axis] = p[s.axis];
            else
                s.from = glm::vec4(p, 0);
            break;
        }
        case TweenKind::Scale:
            s.from = glm::vec4(o->transform().localScale(), 0);
            break;
        case TweenKind::Color:
        case TweenKind::Alpha: {
            // Looked up when the tween starts, so the component may still be added during the
            // delay.
            Colorable* c = colorableOf(*o);
            if (!c) {
                log::warn("colour tween on \"{}\" dropped: the object has no coloured component", o->name());
                s.dead = true;
                return;
            }
            s.from = c->color();
            break;
        }
        case TweenKind::Value:
            break;
    }
    // The early returns above leave this false, which keeps lateStep from advancing a tween
    // without a start value.
    s.started = true;
    if (s.channels == 0) return;
    // Any shared bit drops the whole older tween: a Y move (2) starting during a full move (7)
    // ends its X and Z motion as well.
    for (auto& other : tweens_)
        if (other.get() != &s && other->started && !other->dead && (other->channels & s.channels) &&
            other->target == s.target)
            other->dead = true;
}

void TweenSystem::apply(TweenState& s, float k) {
    GameObject* o = s.target.get();
    if (!o) return;
    // k is the share of the cycle done, 0 to 1; exactly 0 or 1 yields the exact ends of the curve.
    auto at = [&](int i) { return pw::ease(s.curve, s.from[i], s.to[i], k); };
    switch (s.kind) {
        case TweenKind::Position: {
            // One-axis tweens read the position afresh each step, so movement of the other axes by
            // anyone else survives. With all axes driven, the zero is overwritten entirely.
            glm::vec3 p = s.axis >= 0 ? readPosition(s, *o) : glm::vec3(0);
            for (int i = 0; i < 3; ++i)
                if (s.axis < 0 || s.axis == i) p[i] = at(i);
            if (s.world)
                o->transform().setPosition(p);
            else
                o->transform().setLocalPosition(p);
            break;
        }
        case TweenKind::Scale:
            o->transform().setLocalScale({at(0), at(1), at(2)});
            break;
        case TweenKind::Color:
            if (Colorable* c = colorableOf(*o)) c->setColor({at(0), at(1), at(2), at(3)});
            break;
        case TweenKind::Alpha:
            if (Colorable* c = colorableOf(*o)) {
                // Read again each step so that changes to the other colour components during the
                // fade are kept.
                glm::vec4 color = c->color();
                color.a = at(3);
                c->setColor(color);
            }
            break;
        case TweenKind::Value:
            if (s.setter) s.setter(at(0));
            break;
    }
}

double TweenSystem::frameTime(const TweenState& s, float frameDelta) const {
    return s.ignoreTimeScale ? double(world_.clock().unscaledDeltaTime) : double(frameDelta);
}

void TweenSystem::advance(TweenState& s, double dt) {
    // Checked here because loop can be set after add has run. Without the minimum, a loop of zero
    // length would reach fmod and the divisions below with 0.
    if (s.loop != TweenLoop::None) s.duration = std::max(s.duration, kMinLoopDuration);
    const double duration = double(s.duration);
    s.elapsed += dt;
    // With a duration of 0.5, an elapsed 0.499995 already counts as arrived instead of costing one
    // more frame.
    if (s.elapsed + kTimeEpsilon < duration) {
        const float k = float(s.elapsed / duration);
        // The return leg feeds the same curve a falling k, so it retraces the outward path in
        // reverse.
        apply(s, s.forward ? k : 1 - k);
        return;
    }

    // A cycle is over: land exactly on its end, then finish or go round.
    apply(s, s.forward ? 1.f : 0.f);
    if (s.loop == TweenLoop::None) {
        // Set before the completion call, which therefore already sees this tween as not running.
        s.dead = true;
    } else {
        // Carries the surplus into the next cycle so that loops do not drift: 0.51 of 0.5 leaves
        // 0.01. The max covers an arrival slightly early, where the difference is negative.
        s.elapsed = std::max(0.0, s.elapsed - duration);
        // With a cycle of 0.1 and 0.25 left over, the tween continues at 0.05.
        if (s.elapsed >= duration) s.elapsed = std::fmod(s.elapsed, duration);  // frames longer than a cycle
        if (s.loop == TweenLoop::PingPong) s.forward = !s.forward;
        // Moves on from the cycle's end to where the surplus belongs; with next to none, the
        // object rests on the end for this frame.
        if (s.elapsed > kTimeEpsilon) {
            const float k = float(s.elapsed / duration);
            apply(s, s.forward ? k : 1 - k);
        }
    }
    if (s.onComplete) {
        // The copy also keeps the function alive if the call gives this tween a new one through
        // its handle.
        auto call = s.onComplete;  // the call may start or stop tweens, this one included
        call();
    }
}

void TweenSystem::lateStep(float dt) {
    const long frame = world_.clock().frameCount;
    // Tweens made during this frame start counting from the next one. The
    // list may grow while completion calls run, so it is walked by index.
    auto live = [&](TweenState& s) {
        // False has two meanings: a destroyed target also marks the tween dead, while an inactive
        // one is only skipped, so neither its delay nor its progress counts on.
        if (s.dead) return false;
        GameObject* o = s.target.get();
        if (!o) s.dead = true;
        return o && o->activeInHierarchy();  // paused while hidden
    };

    // A tween whose delay ended in the first half of this frame starts from
    // where its object stood when the frame began, before the running tweens
    // move on; one whose delay ended later starts after they moved.
    std::vector<std::shared_ptr<TweenState>> lateStarts;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<TweenState> s = tweens_[i];
        if (s->started || s->bornFrame == frame || !live(*s)) continue;
        const double step = frameTime(*s, dt);
        s->waited += step;
        // At steps of 1/60 s, a delay of 0.09 is passed in the sixth step with 0.01 to spare. That
        // is more than half a step, so begin runs now; a delay of 0.1 leaves about 0 and goes to
        // lateStarts.
        const double excess = s->waited - double(s->delay);
        if (excess + kTimeEpsilon < 0) continue;
        s->excess = std::max(0.0, excess);
        if (s->excess > step / 2)
            begin(*s);
        else
            lateStarts.push_back(s);
    }

    for (size_t i = 0; i < tweens_.size(); ++i) {
        // A copy of the pointer, because a completion call may add tweens and reallocate the list,
        // or drop other owners, while this state is in use.
        std::shared_ptr<TweenState> s = tweens_[i];
        if (!s->started || s->bornFrame == frame || !live(*s)) continue;
        // In its first step the tween gets only the time past its delay, so it ends delay +
        // duration after it was made. Resetting to -1 gives it whole frames from then on.
        if (s->excess >= 0) {
            advance(*s, std::exchange(s->excess, -1.0));  // began this frame
        } else {
            advance(*s, frameTime(*s, dt));
        }
    }

    for (auto& s : lateStarts) {
        // Checked again, as completion calls in the loop above may have stopped the tween or
        // hidden or destroyed its object.
        if (!live(*s)) continue;
        begin(*s);
        if (s->started && !s->dead) advance(*s, std::exchange(s->excess, -1.0));
    }

    // Tweens made this frame without a delay start now, reading where their
    // object stands after this frame's updates.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // These are begun but not advanced: the start value is fixed and rivals are replaced this
        // frame, and time counts from the next.
        TweenState& s = *tweens_[i];
        if (!s.started && s.bornFrame == frame && s.delay <= 0 && live(s)) begin(s);
    }
    // Erasing waits until the index loops are over, since removing entries shifts the ones behind
    // them.
    sweep();
}

void TweenSystem::sceneUnloaded() {
    // Drops the tweens whose objects went with the scene; those on surviving objects carry on.
    sweep();
}

void TweenSystem::sweep() {
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->dead || !s->target; });
}

TweenSystem& tweens() {
    World& world = World::current();
    // Looked up on each call rather than cached, so the result follows whichever World is current.
    if (auto* s = world.system<TweenSystem>()) return *s;
    return world.addSystem(std::make_unique<TweenSystem>(world));
}

}  // namespace pw
