// PinHandler in endless mode: every ring part takes a pin, whatever it
// already holds; a pin or an obstacle fails it. A landing fixes the pin in
// the turning wheel in order of its angle, advances the colour queue, runs
// the matching rule and places the next pin. The first failure offers the
// revive, a failure after it ends the run.
#include "game/core/Names.h"
#include "game/play/PinHandler.h"

#include "engine/physics/RigidBody.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/play/InfiniteWheelHandler.h"
#include "game/play/OstacleCreator.h"
#include "engine/time/Random.h"

#include <algorithm>

using pw::GameObject;
using pw::World;

namespace {

/// A pin turned aside unjudged is cleared away after this long.
constexpr float kStrayPinSeconds = 1.f;

pw::Transform& topLevel(pw::Transform& t) {
    pw::Transform* top = &t;
    while (top->parent()) top = top->parent();
    return *top;
}

bool ringedByObstacles() {
    const OstacleCreator* creator = World::current().findObjectOfType<OstacleCreator>();
    return creator && (creator->_InnerObstacle.Obstacleid > 0 || creator->_OuterObstacle.Obstacleid > 0);
}

}  // namespace

// The strike sound plays whatever was hit. A contact whose object is gone has no tag to go by, so
// its pin is treated as a stray.
void PinHandler::InfiniteWheelCollison(const pw::Contact& c) {
    playClip(2);
    GameObject* other = c.other.get();
    if (other && other->compareTag(kRingPartTag))
        InfiniteWheelCollision(c);
    else if (other && (other->compareTag(kPinTag) || other->compareTag(kRingPartObstacleTag)))
        startSequence(InfiniteModeGameOver(c));
    else
        startSequence(ClearStrayPin());
}

void PinHandler::InfiniteWheelCollision(const pw::Contact& c) {
    World& world = World::current();
    GameObject& part = *c.other;
    InfiniteWheelHandler* wheel = InfiniteWheelHandler::Instance.get();

    if (auto* body = getComponent<pw::RigidBody>()) world.destroyImmediate(*body);
    if (wheel && wheel->pinhitBlue)
        world.instantiate(*wheel->pinhitBlue, c.point, glm::quat(1, 0, 0, 0), &part.transform());
    pw::Transform& top = topLevel(part.transform());
    // Landed pins hang from one shared node under the topmost ancestor, not from the struck part,
    // so their local y angles are measured in one frame and can be sorted against each other.
    transform().setParent(top.childCount() > 0 ? top.child(0) : &top, true);
    const glm::vec3 local = transform().localPosition();
    transform().setLocalPosition({local.x, 0, local.z});
    if (!wheel) return;

    wheel->HitAnimation();
    std::erase_if(wheel->CurrentPins, [](const auto& pin) { return !pin; });
    if (ringedByObstacles()) transform().setLocalScale(glm::vec3(0.05f));
    // The front colour is spent and a random one joins the back, so a queue that was not empty
    // keeps its length as long as there is a palette to draw from.
    if (!wheel->CurrentColors.empty()) wheel->CurrentColors.erase(wheel->CurrentColors.begin());
    if (!wheel->_Colours.empty())
        wheel->CurrentColors.push_back(
            wheel->_Colours[size_t(pw::Random::range(0, int(wheel->_Colours.size())))]);
    startSequence(wheel->WheelHitEffect());

    const float a = Clamp0360(transform().localEulerAngles().y);
    auto& angles = wheel->angles;
    angles.push_back(a);
    std::sort(angles.begin(), angles.end());
    // Angles {40, 200} and a pin at 120 give {40, 120, 200} and index 1, so the pin enters
    // CurrentPins at 1. Among equal angles the first place is used, and the index is capped
    // because the pin list may be the shorter one.
    const auto at = std::find(angles.begin(), angles.end(), a);
    const int index = at == angles.end() ? 0 : int(at - angles.begin());
    auto& pins = wheel->CurrentPins;
    pins.insert(pins.begin() + std::min(index, int(pins.size())), pw::Handle<GameObject>(&gameObject()));

    // The index refers to the sorted lists, so both must hold the new pin by now. The next pin is
    // asked for last, once this landing is settled.
    wheel->Compareangles(index);
    wheel->UpdatePinindicators();
    wheel->PinGeneration();
}

pw::Sequence PinHandler::InfiniteModeGameOver(pw::Contact collision) {
    World& world = World::current();
    InfiniteWheelHandler* wheel = InfiniteWheelHandler::Instance.get();
    if (wheel && wheel->PinHitRed && collision.other)
        world.instantiate(*wheel->PinHitRed, collision.point, glm::quat(1, 0, 0, 0),
                          &collision.other->transform());
    bounceAway(collision);
    // The pin outlasts the half-second waits below, so it is still there when the sequence
    // resumes.
    world.destroy(gameObject(), 1.f);
    if (!wheel) co_return;

    // The wheel may go during the wait, so it is reached through a handle afterwards.
    const pw::Handle<InfiniteWheelHandler> endless(wheel);
    if (wheel->HasReviveUsed) {
        SavedState::set(Keys::GameOver, 2);
        co_await pw::WaitForSeconds{0.5f};
        if (endless && endless->LevelFailed) endless->LevelFailed->setActive(true);
        GameLevelState::pinSubCount = 0;
    } else {
        wheel->setEnabled(false);
        co_await pw::WaitForSeconds{0.5f};
        if (endless && endless->Revive) endless->Revive->setActive(true);
    }
}

pw::Sequence PinHandler::ClearStrayPin() {
    co_await pw::WaitForSeconds{kStrayPinSeconds};
    InfiniteWheelHandler* wheel = InfiniteWheelHandler::Instance.get();
    // After the delay the wheel may be waiting on a different pin; placing another then would
    // leave two in play.
    if (!wheel || wheel->waitingPin() != &gameObject()) co_return;
    World::current().destroy(gameObject());
    wheel->PinGeneration();
}
