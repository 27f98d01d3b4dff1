#pragma once
// OstacleCreator: spawned 0.2 seconds after a wheel's set-up when the wheel's
// definition asks for obstacles. When it first runs it builds the inner ring
// "Set1" and the outer ring "Set2" from the current wheel definition: a set
// turned to a random start angle holding one copy of the ring's obstacle
// template per obstacle, `SpaceAmongObs` degrees apart, a path circle that
// does not turn, and an ObstacleController that turns the set.
//
// Outer-ring copies are adjusted by kind so they stand outside the inner
// ring: kind 1 is scaled by 1.25, kind 2 by 1.8, and kind 3 has each of its
// direct children moved to local x = -3.2.
#include "engine/object/RunState.h"
#include "engine/object/World.h"
#include "game/core/Definitions.h"

#include <vector>

/// The rings asked for and built; a copy builds its own.
struct OstacleCreatorState {
    using ObjectRef = pw::Handle<pw::GameObject>;

    InnerObstacle _InnerObstacle;
    OuterObstacle _OuterObstacle;

  protected:
    ObjectRef CurrentInnerObstacle;
    ObjectRef CurrentOuterObstacle;
    ObjectRef innerSet_;
    ObjectRef outerSet_;
};

class OstacleCreator : public pw::Behaviour<OstacleCreator>, public pw::RunState<OstacleCreatorState> {
  public:
    using ObjectRef = pw::Handle<pw::GameObject>;

    /// Obstacle templates; kind k uses entry k - 1.
    std::vector<ObjectRef> _ListOfObstacles;
    /// A circle drawn by CircularLineRenderer; its radii are set per ring.
    ObjectRef PathIndicator;

    static constexpr float kInnerPathRadius = 2.5f;
    static constexpr float kOuterPathRadius = 3.1f;

    void start() override;
    void InnerObstaclesCreation();
    void OuterObstaclesCreation();

    /// The rings built ("Set1", "Set2"); null when a ring was not built.
    pw::GameObject* innerSet() const { return innerSet_.get(); }
    pw::GameObject* outerSet() const { return outerSet_.get(); }

  private:
    /// Builds one ring; null when the definition asks for none (or for a kind
    /// there is no template for, which is logged).
    pw::GameObject* createRing(const ObstacleRing& ring, bool outer, ObjectRef& chosen);
};
