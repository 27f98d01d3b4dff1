/*
 * Runs coroutines that pause on waits, and calls that fall due after a delay or at a period. Each
 * await_transform overload records in the shared SequenceState what the body waits for; the resume
 * passes test that against the clock and hand control back through resume(). Stopping only sets a
 * flag: sweep() destroys frames and drops entries once no coroutine is executing. Delayed calls
 * live in a separate list, which callDue() works through by due time.
 */
#include "engine/time/Scheduler.h"

#include "engine/object/Component.h"
#include "engine/object/World.h"
#include "engine/platform/base/Log.h"

#include <algorithm>
#include <exception>

namespace pw {

using detail::SequenceState;
using detail::WaitKind;

// ---- Sequence and its promise -------------------------------------------

Sequence Sequence::promise_type::get_return_object() {
    state = std::make_shared<SequenceState>();
    state->handle = Handle::from_promise(*this);
    state->subjects = std::move(subjects);
    return Sequence(state->handle);
}

// Swallowing the exception lets resume() return normally and lower resumeDepth_; if it escaped,
// the depth would stay raised and sweep() would return early from then on.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("a sequence stopped on an exception: {}", e.what());
    } catch (...) {
        log::error("a sequence stopped on an unknown exception");
    }
    state->stopped = true;
}

detail::Park Sequence::promise_type::await_transform(WaitForSeconds w) {
    state->wait = WaitKind::Seconds;
    // The deadline is fixed when the wait begins: at time 10.0 a wait of 0.5 gives 10.5, and the
    // first resumeDue() with the clock at 10.5 or later resumes the body.
    state->until = World::current().clock().time + double(w.seconds);
    return {};
}
detail::Park Sequence::promise_type::await_transform(WaitForSecondsRealtime w) {
    state->wait = WaitKind::Realtime;
    state->until = World::current().clock().unscaledTime + double(w.seconds);
    return {};
}
detail::Park Sequence::promise_type::await_transform(NextFrame) {
    state->wait = WaitKind::Frame;
    // isDue() needs a higher frame count than this, so a wait begun in frame 7 cannot end before
    // frame 8, however many passes run.
    state->frame = World::current().clock().frameCount;
    return {};
}
detail::Park Sequence::promise_type::await_transform(EndOfFrame) {
    state->wait = WaitKind::EndOfFrame;
    return {};
}
detail::Park Sequence::promise_type::await_transform(NextFixedStep) {
    state->wait = WaitKind::FixedStep;
    state->fixedStep = World::current().clock().fixedStepCount;
    return {};
}
detail::Park Sequence::promise_type::await_transform(WaitUntil w) {
    state->wait = WaitKind::Condition;
    state->condition = std::move(w.condition);
    return {};
}
// The child runs at once, up to its first wait, as a separate entry under the same owner. So
// stopAll() on that owner ends both, while stop() on the parent leaves the child running.
detail::AwaitChild Sequence::promise_type::await_transform(Sequence child) {
    auto c = World::current().scheduler().startChild(state->owner, std::move(child));
    if (!c || c->done || c->stopped) return {true};
    state->wait = WaitKind::Child;
    state->child = c;
    return {false};
}
detail::AwaitChild Sequence::promise_type::await_transform(const SequenceRef& running) {
    auto c = running.state_.lock();
    if (!c || c->done || c->stopped) return {true};
    state->wait = WaitKind::Child;
    state->child = c;
    return {false};
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

bool SequenceRef::running() const {
    auto s = state_.lock();
    return s && !s->done && !s->stopped;
}

// ---- Scheduler: sequences ------------------------------------------------

namespace {
// Every object the sequence works on still exists. A component tells the
// scheduler when it goes (forget); this check also covers a game object
// passed by reference.
bool subjectsAlive(const SequenceState& s) {
    const ObjectTable& table = ObjectTable::get();
    return std::all_of(s.subjects.begin(), s.subjects.end(), [&](ObjectId id) { return table.find(id) != nullptr; });
}
}  // namespace

Scheduler::~Scheduler() {
    for (auto& s : sequences_)
        if (s->handle) s->handle.destroy();
}

SequenceRef Scheduler::start(Component& owner, Sequence sequence) {
    return SequenceRef(startChild(owner.id(), std::move(sequence)));
}

std::shared_ptr<SequenceState> Scheduler::startChild(ObjectId owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return nullptr;
    std::shared_ptr<SequenceState> state = h.promise().state;
    state->owner = owner;
    // Listed before the first run, so that a stopAll() or forget() made by the body itself finds
    // this entry.
    sequences_.push_back(state);
    resume(*state);
    return state;
}

void Scheduler::resume(SequenceState& s) {
    if (!subjectsAlive(s)) {
        s.stopped = true;
        return;
    }
    // The old wait is cleared before control passes over, since the body records its next wait
    // during handle.resume(); clearing afterwards would wipe that and leave the sequence parked.
    s.wait = WaitKind::None;
    s.condition = nullptr;
    s.child.reset();
    s.running = true;
    ++resumeDepth_;
    s.handle.resume();
    --resumeDepth_;
    s.running = false;
    if (s.handle.done()) s.done = true;
}

// A sequence may stop itself: its body then goes on to its next suspension, and a later sweep
// destroys the frame.
void Scheduler::stop(const SequenceRef& ref) {
    if (auto s = ref.state_.lock()) s->stopped = true;
    sweep();
}

void Scheduler::stopAll(ObjectId owner) {
    for (auto& s : sequences_)
        if (s->owner == owner) s->stopped = true;
    sweep();
}

void Scheduler::forget(ObjectId object) {
    for (auto& s : sequences_)
        if (s->owner == object || std::find(s->subjects.begin(), s->subjects.end(), object) != s->subjects.end())
            s->stopped = true;
    sweep();
    cancelAll(object);
}


size_t Scheduler::runningCount() const {
    return size_t(std::count_if(sequences_.begin(), sequences_.end(),
                                [](auto& s) { return !s->done && !s->stopped; }));
}

bool Scheduler::isDue(const SequenceState& s) const {
    if (s.done || s.stopped || s.running) return false;
    switch (s.wait) {
        case WaitKind::None: return false;
        case WaitKind::Seconds: return clock_.time >= s.until;
        case WaitKind::Realtime: return clock_.unscaledTime >= s.until;
        case WaitKind::Frame: return clock_.frameCount > s.frame;
        case WaitKind::EndOfFrame: return false;
        case WaitKind::FixedStep: return false;
        case WaitKind::Condition: return s.condition && s.condition();
        case WaitKind::Child: {
            auto c = s.child.lock();
            // A child started by its parent sits later in the list, so when it ends in a
            // resumeDue() pass, the parent goes on in the next pass.
            return !c || c->done || c->stopped;
        }
    }
    return false;
}

void Scheduler::resumeDue() {
    // Sequences started while this runs wait for the next pass.
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count && i < sequences_.size(); ++i) {
        auto s = sequences_[i];  // keep alive across the resume
        if (isDue(*s)) resume(*s);
    }
    sweep();
}

void Scheduler::resumeEndOfFrame() {
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count && i < sequences_.size(); ++i) {
        auto s = sequences_[i];
        if (!s->done && !s->stopped && !s->running && s->wait == WaitKind::EndOfFrame) resume(*s);
    }
    sweep();
}

void Scheduler::resumeAfterFixedStep() {
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count && i < sequences_.size(); ++i) {
        auto s = sequences_[i];
        // A wait begun at step count 7 needs a count of 8, so it cannot end on the step in which
        // it began.
        if (!s->done && !s->stopped && !s->running && s->wait == WaitKind::FixedStep &&
            clock_.fixedStepCount > s->fixedStep)
            resume(*s);
    }
    sweep();
}

void Scheduler::sweep() {
    // A frame is destroyed only when no sequence is executing, since the one
    // being stopped may be on the call stack right now.
    if (resumeDepth_ > 0) return;
    auto dead = [](const std::shared_ptr<SequenceState>& s) { return s->done || s->stopped; };
    // Frames go first, entries after: the state holds a bare handle, so erasing the entry first
    // would lose the way to the frame.
    for (auto& s : sequences_) {
        if (dead(s) && s->handle) {
            auto h = std::exchange(s->handle, {});
            h.destroy();
        }
    }
    std::erase_if(sequences_, dead);
}

// ---- Scheduler: delayed and repeated calls -------------------------------

void Scheduler::schedule(ObjectId owner, const CallKey& key, Call call, float delay, float period, bool repeating) {
    if (repeating && period <= 0) {
        log::warn("a repeated call with a period of {} is called once, not repeated", period);
        repeating = false;
    }
    // A negative delay counts as 0. The order number separates calls due at the same time, so the
    // one numbered first runs first.
    calls_.push_back(Delayed{owner, key, call, clock_.time + double(std::max(delay, 0.f)), period,
                             repeating, nextOrder_++});
}

void Scheduler::cancel(ObjectId owner, const CallKey& key) {
    // Marks instead of erasing, because a call made by callDue() may cancel while that function
    // still works on the list; callDue() erases at its end.
    for (auto& c : calls_)
        if (c.owner == owner && c.key == key) c.cancelled = true;
}

void Scheduler::cancelAll(ObjectId owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.cancelled = true;
}

bool Scheduler::has(ObjectId owner, const CallKey& key) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](auto& c) { return !c.cancelled && c.owner == owner && c.key == key; });
}

bool Scheduler::hasAny(ObjectId owner) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](auto& c) { return !c.cancelled && c.owner == owner; });
}

void Scheduler::callDue() {
    if (callsRunning_) return;
    callsRunning_ = true;
    // Each pass makes the earliest due call; calls scheduled meanwhile with
    // no delay wait for the next frame, so a repeat cannot spin here.
    const double now = clock_.time;
    const long lastOrder = nextOrder_;
    for (;;) {
        Delayed* next = nullptr;
        for (auto& c : calls_) {
            if (c.cancelled || c.due > now || c.order >= lastOrder) continue;
            if (!next || c.due < next->due || (c.due == next->due && c.order < next->order)) next = &c;
        }
        if (!next) break;
        // A copy, because the call may schedule another and make the vector reallocate, leaving
        // next dangling.
        Delayed call = *next;
        if (call.repeating) {
            // Counted from the due time, not from now, so lateness does not add up: due 1.0,
            // period 0.5, now 1.2 gives 1.5. The fresh order number is at or above lastOrder,
            // which limits an entry to one call per callDue() even when several periods have
            // passed.
            next->due += double(call.period);
            next->order = nextOrder_++;
        } else {
            // Marked before the call is made, so has() inside it no longer counts this entry.
            next->cancelled = true;
        }
        auto* target = static_cast<Component*>(ObjectTable::get().find(call.owner));
        if (!target) {
            cancelAll(call.owner);
            continue;
        }
        call.call(*target, call.key);
    }
    std::erase_if(calls_, [](auto& c) { return c.cancelled; });
    callsRunning_ = false;
}

}  // namespace pw
