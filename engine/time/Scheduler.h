#pragma once
// Runs timed sequences and delayed/repeated calls for the World. Both are
// tied to the component that started them by its id: once it is gone they
// are dropped and never run into it.

#include "engine/object/Component.h"
#include "engine/time/Sequence.h"
#include "engine/time/Time.h"

#include <string>
#include <vector>

namespace pw {

class Component;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    /// Runs the sequence until its first wait; it then belongs to `owner`.
    SequenceRef start(Component& owner, Sequence sequence);
    std::shared_ptr<detail::SequenceState> startChild(ObjectId owner, Sequence sequence);
    void stop(const SequenceRef& ref);
    void stopAll(ObjectId owner);
    size_t runningCount() const;

    /// Resumes sequences whose wait is over (frame, seconds, condition, child).
    void resumeDue();
    /// Resumes sequences waiting for the end of the frame.
    void resumeEndOfFrame();
    /// Resumes sequences waiting for the physics step just done.
    void resumeAfterFixedStep();

    using Call = void (*)(Component&, const CallKey&);
    void schedule(ObjectId owner, const CallKey& key, Call call, float delay, float period, bool repeating);
    void cancel(ObjectId owner, const CallKey& key);
    void cancelAll(ObjectId owner);
    bool has(ObjectId owner, const CallKey& key) const;
    bool hasAny(ObjectId owner) const;
    /// Makes every call that is due, earliest first.
    void callDue();

    /// `object` is being destroyed: ends the sequences it owns or works on
    /// and cancels its calls.
    void forget(ObjectId object);

private:
    bool isDue(const detail::SequenceState& s) const;
    void resume(detail::SequenceState& s);
    void sweep();

    struct Delayed {
        ObjectId owner;
        CallKey key;
        Call call;
        double due;
        float period;
        bool repeating;
        long order;
        bool cancelled = false;
    };

    const Clock& clock_;
    std::vector<std::shared_ptr<detail::SequenceState>> sequences_;
    std::vector<Delayed> calls_;
    long nextOrder_ = 0;
    int resumeDepth_ = 0;
    bool callsRunning_ = false;
};

}  // namespace pw
