#pragma once
// Timed sequences as C++20 coroutines. A member function returning Sequence
// is started with Component::startSequence and runs until its first wait at
// once; the scheduler resumes it each frame once its wait is over:
//
//     Sequence Spinner::Blink() {
//         co_await WaitForSeconds{0.5f};
//         co_await NextFrame{};
//         co_await WaitUntil{[this] { return ready; }};
//         co_await Flash();            // runs Flash and waits for its end
//     }
//
// A sequence belongs to the component that started it. It is ended (its frame
// destroyed, never resumed) when that component is destroyed or its object is
// deactivated. A sequence may run the member of another component
// (`pin.startSequence(wheel.Flash())`): the component whose member it is, and
// any engine object the sequence takes by reference, are remembered when it
// is made, and destroying one of them ends it too. So a sequence never runs
// into a destroyed component.

#include "engine/object/Handle.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace pw {

class Component;
class Scheduler;

/// Waits this many seconds of game time.
struct WaitForSeconds {
    float seconds;
};
/// Waits this many seconds of real (unscaled) time.
struct WaitForSecondsRealtime {
    float seconds;
};
/// Resumes in the next frame.
struct NextFrame {};
/// Resumes after this frame's render.
struct EndOfFrame {};
/// Resumes after the next physics step.
struct NextFixedStep {};
/// Resumes in the first frame the condition holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> condition;
};

namespace detail {
enum class WaitKind { None, Seconds, Realtime, Frame, EndOfFrame, FixedStep, Condition, Child };
struct SequenceState;

/// Parks the coroutine; the wait itself is recorded in its state.
struct Park {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

/// Waits for a child sequence unless it has already ended.
struct AwaitChild {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
}  // namespace detail

class SequenceRef;

class Sequence {
public:
    struct promise_type {
        std::shared_ptr<detail::SequenceState> state;
        /// Engine objects the body works on: the component whose member the
        /// sequence is, and objects passed to it by reference.
        std::vector<ObjectId> subjects;

        promise_type() = default;
        // The coroutine's parameters, `*this` first for a member function.
        template <class... Params>
        explicit promise_type(Params&... params) {
            (remember(params), ...);
        }
        template <class P>
        void remember(P& param) {
            if constexpr (std::is_base_of_v<Object, std::remove_cv_t<P>>) subjects.push_back(param.id());
        }
        Sequence get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        detail::Park await_transform(WaitForSeconds w);
        detail::Park await_transform(WaitForSecondsRealtime w);
        detail::Park await_transform(NextFrame);
        detail::Park await_transform(EndOfFrame);
        detail::Park await_transform(NextFixedStep);
        detail::Park await_transform(WaitUntil w);
        detail::AwaitChild await_transform(Sequence child);
        detail::AwaitChild await_transform(const SequenceRef& running);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

private:
    friend class Scheduler;
    explicit Sequence(Handle h) : handle_(h) {}
    Handle release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

/// Refers to a started sequence; tests false once it has ended.
class SequenceRef {
public:
    SequenceRef() = default;
    bool running() const;
    explicit operator bool() const { return running(); }

private:
    friend class Scheduler;
    friend struct Sequence::promise_type;
    explicit SequenceRef(std::weak_ptr<detail::SequenceState> s) : state_(std::move(s)) {}
    std::weak_ptr<detail::SequenceState> state_;
};

namespace detail {

struct SequenceState {
    Sequence::Handle handle;
    ObjectId owner;
    std::vector<ObjectId> subjects;  // destroying one of these ends the sequence
    WaitKind wait = WaitKind::None;
    double until = 0;      // Seconds / Realtime
    long frame = 0;        // Frame: resume once the frame counter passes this
    long fixedStep = 0;    // FixedStep: resume once the step counter passes this
    std::function<bool()> condition;
    std::weak_ptr<SequenceState> child;
    bool done = false;
    bool stopped = false;  // ended from outside; the frame is destroyed when safe
    bool running = false;  // inside resume()
};

}  // namespace detail
}  // namespace pw
