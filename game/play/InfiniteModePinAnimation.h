#pragma once
// InfiniteModePinAnimation: on every endless pin. When three neighbouring
// pins of one colour match, the older ones fly into the newest: each moves
// towards it, turning to its rotation, a little faster every frame, and is
// destroyed once the flight has lasted about a sixteenth of a second.
#include "engine/object/World.h"
#include "engine/time/Sequence.h"

class InfiniteModePinAnimation : public pw::Behaviour<InfiniteModePinAnimation> {
  public:
    /// The flight into `Target`; ends by destroying this pin. Started by the
    /// wheel, so it may outlive this component: a pin in two matching
    /// triples gets two flights, and the first to finish destroys it.
    pw::Sequence MoveFromTo(pw::Handle<pw::GameObject> Target);
};
