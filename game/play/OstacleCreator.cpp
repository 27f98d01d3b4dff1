/*
 * Builds the inner and outer obstacle rings from the current wheel definition. start() takes over
 * both ring settings, and createRing() then does the work for either ring, with `outer` choosing
 * the name, the path radius and the adjustments by kind. Each finished set gets an
 * ObstacleController, which does the turning from then on.
 */
#include "game/play/OstacleCreator.h"

#include "engine/platform/base/Log.h"
#include "engine/time/Random.h"
#include "game/core/GameLevelState.h"
#include "game/play/ObstacleController.h"
#include "game/screens/CircularLineRenderer.h"

void OstacleCreator::start() {
    if (!GameLevelState::wheelProprties) {
        pw::log::warn("obstacle creator started with no wheel definition; no obstacles are built");
        return;
    }
    _InnerObstacle = GameLevelState::wheelProprties->_InnerObstacles;
    _OuterObstacle = GameLevelState::wheelProprties->_OuterObstacles;
    InnerObstaclesCreation();
    OuterObstaclesCreation();
}

void OstacleCreator::InnerObstaclesCreation() {
    innerSet_ = ObjectRef(createRing(_InnerObstacle, false, CurrentInnerObstacle));
}

void OstacleCreator::OuterObstaclesCreation() {
    outerSet_ = ObjectRef(createRing(_OuterObstacle, true, CurrentOuterObstacle));
}

pw::GameObject* OstacleCreator::createRing(const ObstacleRing& ring, bool outer, ObjectRef& chosen) {
    // No ring is wanted, so nothing is logged. Without this return, id 0 would wrap to a huge
    // index below and be reported as a missing template.
    if (ring.Obstacleid <= 0) return nullptr;
    const size_t entry = size_t(ring.Obstacleid - 1);
    if (entry >= _ListOfObstacles.size() || !_ListOfObstacles[entry]) {
        pw::log::error(
            "{} obstacle ring asks for kind {}, but there are {} obstacle templates; it is left out",
            outer ? "outer" : "inner", ring.Obstacleid, _ListOfObstacles.size());
        return nullptr;
    }
    chosen = _ListOfObstacles[entry];
    pw::World& world = pw::World::current();

    pw::GameObject& set = world.createObject(outer ? "Set2" : "Set1", &transform());
    set.transform().setRotation(pw::eulerToQuat({0, float(pw::Random::range(0, 360)), 0}));

    if (PathIndicator) {
        pw::GameObject& path = world.instantiate(*PathIndicator, &transform(), false);
        if (auto* circle = path.getComponent<CircularLineRenderer>()) {
            circle->xradius = circle->yradius = outer ? kOuterPathRadius : kInnerPathRadius;
        }
    }

    float a = 0;
    for (int i = 0; i < ring._totalNumberofObs; ++i) {
        pw::GameObject& obstacle = world.instantiate(*chosen, &set.transform(), false);
        pw::Transform& t = obstacle.transform();
        // Each copy's origin lies at the ring's centre, so scaling also pushes its parts outwards:
        // a part 2 units out moves to 2.5 at scale 1.25.
        if (outer) {
            switch (ring.Obstacleid) {
                case 1:
                    t.setLocalScale(glm::vec3(1.25f));
                    break;
                case 2:
                    t.setLocalScale(glm::vec3(1.8f));
                    break;
                case 3:
                    for (pw::Transform* c : t.children()) {
                        glm::vec3 p = c->localPosition();
                        p.x = -3.2f;
                        c->setLocalPosition(p);
                    }
                    break;
                default:
                    break;
            }
        }
        // All copies share the centre and differ only in their turn, so their distance from it has
        // to come from the parts inside the template.
        t.setLocalPosition(glm::vec3(0));
        t.setLocalEulerAngles({0, a, 0});
        // The next angle builds on this copy's own: a spacing of 30 with three obstacles gives 0,
        // 30 and 60 and leaves the rest of the circle open.
        a = float(ring.SpaceAmongObs) + t.localEulerAngles().y;
    }

    auto& controller = set.addComponent<ObstacleController>();
    // The controller's start() parses these strings only once, so they are filled in as soon as it
    // is added; changing them after that has no effect on the ring.
    controller.ObstacleID = ring.Obstacleid;
    controller._SpeedRange = ring.ObstacleSpeedRange;
    controller.RepeatingTime = ring.RepeatingTimeToChangeDirection;
    controller.WaitingTime = ring.WaitingTime;
    controller.RepeatingIntervalsWaitTime = ring.RepeatingIntervalsForWaitTime;
    return &set;
}
