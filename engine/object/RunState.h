#pragma once
// Run-time state of a component, kept apart from its authored fields.
//
// A component is copied whenever a template is spawned or a live object is
// copied. Its authored fields (speeds, templates, colours set by the scene
// builder) must come along; what it worked out while running (timers, the
// parts still free, the pin in flight) must not. Rather than a hand-written
// copy constructor that lists the fields to keep, and silently drops a field
// added later, a component puts its run-time state in a struct and derives
// from RunState of it: the copy starts that struct afresh from its initial
// values, and every other field is copied by the default copy constructor.
//
//     struct SpinnerRun {
//         float angle = 0;            // run-time: a copy starts at 0
//     };
//     class Spinner : public Behaviour<Spinner>, private RunState<SpinnerRun> {
//     public:
//         float speed = 90;           // authored: copied
//     };
//
// Members of the struct are used as the component's own (`angle += ...`).
// Derive publicly when other classes read some of them; keep the rest
// `protected` in the struct.

namespace pw {

template <class State>
struct RunState : State {
    RunState() = default;
    RunState(const RunState&) : State() {}
    RunState& operator=(const RunState&) { return *this; }
};

}  // namespace pw
