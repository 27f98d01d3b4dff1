/*
 * Turns an obstacle ring frame by frame, pauses it at times, and reports or predicts where its
 * obstacles stand. start() parses the range settings and schedules SpeedChanger and StayTimer,
 * which only set the speed, direction and pause fields; update() turns those into rotation. The
 * read-outs use the same fields, so a change to the arithmetic in update() must also be made in
 * readRingState() and predictedTurn(). After a failed attempt, the first ring to update freezes
 * them all.
 */
#include "game/play/ObstacleController.h"

#include "engine/physics/Collider.h"
#include "engine/time/Random.h"
#include "game/core/DataManager.h"
#include "game/core/GameLevelState.h"
#include "game/core/Names.h"
#include "game/play/GameManager.h"
#include "game/play/Levelhandler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPauseFloor = 5;     // a pause slows the ring down to about this speed
constexpr float kPauseSlowing = 50;  // degrees per second, each second
constexpr float kExtraSpeed = 20;    // added to the base speed outside pauses

/// The first value, or a draw between the first two when there are two or more; 0 for none.
float drawFrom(const std::vector<float>& values) {
    if (values.empty()) return 0;
    if (values.size() < 2) return values[0];
    return pw::Random::range(values[0], values[1]);
}

int drawDirection() {
    return pw::Random::value() < 0.5f ? 1 : -1;
}

float wrapDegrees(float a) {
    if (!(a > -360.f && a < 360.f)) a = std::fmod(a, 360.f);  // within a turn fmod changes nothing
    // fmod keeps the sign of its input, so one added turn is enough here: -450 becomes -90, then
    // 270.
    return a < 0 ? a + 360.f : a;
}

}  // namespace

float angleAroundCentre(glm::vec3 centre, glm::vec3 point) {
    const glm::vec3 d = point - centre;
    return wrapDegrees(std::atan2(d.x, d.z) * 180.f / std::numbers::pi_v<float>);
}

void ObstacleController::start() {
    direction = drawDirection();
    SpeedRangeList = DataManager::BuildListFromString(_SpeedRange, '-');
    timeRangeList = DataManager::BuildListFromString(RepeatingTime, '-');
    WaitingTimerangeList = DataManager::BuildListFromString(WaitingTime, '-');
    RepeatingIntervalsForWaitTime = DataManager::BuildListFromString(RepeatingIntervalsWaitTime, '-');

    // Both periods are drawn once. A period of 0 or less makes the first call
    // only; repeating at no interval would mean a call every frame.
    changePeriod_ = drawFrom(timeRangeList);
    pausePeriod_ = drawFrom(RepeatingIntervalsForWaitTime);
    const double now = pw::Time::time();
    // Both first calls are due at once, so the due times begin at now and each call moves its own
    // on by one period. With a period of 3 and a start at 10, the first call leaves 13.
    nextChange_ = now;
    nextPauseCheck_ = now;
    if (changePeriod_ > 0)
        invokeRepeating(&ObstacleController::SpeedChanger, 0, changePeriod_);
    else
        invoke(&ObstacleController::SpeedChanger, 0);
    if (pausePeriod_ > 0)
        invokeRepeating(&ObstacleController::StayTimer, 0, pausePeriod_);
    else
        invoke(&ObstacleController::StayTimer, 0);
}

// During a pause the new direction shows in the next turn, but the new speed waits for the end of
// the pause, because update() then turns by _TempSpeed.
void ObstacleController::SpeedChanger() {
    speed = drawFrom(SpeedRangeList);
    direction = drawDirection();
    if (changePeriod_ > 0)
        nextChange_ += changePeriod_;
    else
        nextChange_ = std::numeric_limits<double>::infinity();
}

void ObstacleController::StayTimer() {
    // A check that falls within a pause must leave Timer and _TempSpeed alone, or the pause would
    // grow and the slowed ring would jump back to speed. A draw of 0 starts no pause.
    if (Timer <= 0) {
        Timer = drawFrom(WaitingTimerangeList);
        _TempSpeed = speed;
    }
    if (pausePeriod_ > 0)
        nextPauseCheck_ += pausePeriod_;
    else
        nextPauseCheck_ = std::numeric_limits<double>::infinity();
}

void ObstacleController::update() {
    // Tested before any turning, so the ring does not move on in the frame that sees the failure.
    if (attemptFailed()) {
        freezeAll();
        return;
    }
    const float dt = pw::Time::deltaTime();
    float turn;
    if (Timer > 0) {
        Timer -= dt;
        // The floor is tested before the step, so the speed can end just under it: 5.5 with dt
        // 0.02 loses 1 and stays at 4.5. A base speed of 5 or less is not slowed at all.
        if (_TempSpeed > kPauseFloor) _TempSpeed -= kPauseSlowing * dt;
        turn = float(direction) * _TempSpeed * dt;
    } else {
        turn = float(direction) * (speed + kExtraSpeed) * dt;
    }
    transform().rotate({0, turn, 0}, pw::Space::Self);
}

bool ObstacleController::attemptFailed() {
    // A failed attempt ends the game with the level reset to its first wheel;
    // a won level ends it with the last wheel still counted.
    const Levelhandler* flow = Levelhandler::_Instance.get();
    // Without a Levelhandler the attempt counts as not failed, and the ring keeps turning.
    return flow && flow->gameOverHappened() && GameLevelState::currentSubLevel == 0;
}

void ObstacleController::freezeAll() {
    pw::World& world = pw::World::current();
    GameManager* gm = GameManager::Instance.get();
    pw::Transform* holder = gm && gm->RingHolder ? &gm->RingHolder->transform() : nullptr;
    for (ObstacleController* ring : world.findObjectsOfType<ObstacleController>()) {
        if (ring->gameObject().isBeingDestroyed()) continue;
        if (holder) ring->transform().setParent(holder, true);
        // Calls and updates are stopped before the removal, so no further draw or turn depends on
        // when destroy() takes effect.
        ring->cancelInvoke();
        ring->setEnabled(false);
        world.destroy(*ring);
    }
}

// ---- Read-outs ----------------------------------------------------------------

float ObstacleController::secondsUntil(double due) const {
    if (std::isinf(due)) return kNever;
    return float(std::max(0.0, due - pw::Time::time()));
}

ObstacleController::RingState ObstacleController::ringState() const {
    RingState s;
    readRingState(s);
    return s;
}

void ObstacleController::readRingState(RingState& s) const {
    s.angle = wrapDegrees(transform().eulerAngles().y);
    s.speed = speed;
    s.direction = direction;
    s.paused = Timer > 0;
    s.pauseLeft = std::max(Timer, 0.f);
    s.pauseSpeed = s.paused ? _TempSpeed : 0;
    // Has to pick the same branch as update(): with direction -1 and speed 40 this is -60, or -25
    // in a pause that has slowed to 25.
    s.angularVelocity = float(direction) * (s.paused ? _TempSpeed : speed + kExtraSpeed);
    s.nextChangeIn = secondsUntil(nextChange_);
    s.nextPauseCheckIn = secondsUntil(nextPauseCheck_);
    s.centre = transform().position();
    // Bodies in the order of the obstacles, depth first.
    s.bodies.clear();
    auto body = [&](const pw::Transform* t) {
        const glm::vec3 p = t->position();
        const glm::vec3 scale = t->lossyScale();
        Body b;
        b.angle = angleAroundCentre(s.centre, p);
        b.radius = glm::length(glm::vec2(p.x - s.centre.x, p.z - s.centre.z));
        // With several colliders the largest half size counts; with none the body is still listed,
        // with 0. A 3 by 4 box at scale 1 has a diagonal of 5 and so gives 2.5, which covers it at
        // whatever angle it stands.
        for (const auto& c : t->gameObject().components()) {
            if (auto* box = pw::componentAs<pw::BoxCollider>(c.get()))
                b.halfSize =
                    std::max(b.halfSize, 0.5f * glm::length(glm::vec2(box->size.x * std::abs(scale.x),
                                                                      box->size.z * std::abs(scale.z))));
            else if (auto* ball = pw::componentAs<pw::SphereCollider>(c.get()))
                b.halfSize = std::max(b.halfSize, ball->radius * std::max({scale.x, scale.y, scale.z}));
        }
        s.bodies.push_back(b);
    };
    // The lambda is passed to itself as `self` so that it can recurse. It also descends below
    // tagged objects, so a tagged object inside another becomes a body of its own.
    auto collect = [&](auto&& self, const pw::Transform& t) -> void {
        for (pw::Transform* c : t.children()) {
            if (c->gameObject().compareTag(kRingPartObstacleTag)) body(c);
            self(self, *c);
        }
    };
    collect(collect, transform());
}

float ObstacleController::predictedTurn(float t, float frameTime) const {
    if (t <= 0) return 0;
    // A frame length of 0 or less would never use up `left`, and the loop would not end during a
    // pause.
    if (frameTime <= 0) frameTime = 1 / 60.f;
    // Frame by frame as update() turns the ring, for as long as a pause runs;
    // after it the turn is steady.
    float timer = Timer;
    float pauseSpeed = _TempSpeed;
    float left = t;
    float turned = 0;
    while (left > 1e-6f) {
        // Example with direction 1, speed 30, 0.1 s of pause left at pause speed 30, t 0.3 and
        // frames of 0.1: the first step turns 25 * 0.1 = 2.5, the remaining 0.2 s turn 50 * 0.2 =
        // 10, together 12.5 degrees.
        if (timer <= 0) {
            turned += (speed + kExtraSpeed) * left;
            break;
        }
        const float dt = std::min(frameTime, left);
        left -= dt;
        timer -= dt;
        if (pauseSpeed > kPauseFloor) pauseSpeed -= kPauseSlowing * dt;
        turned += pauseSpeed * dt;
    }
    return float(direction) * turned;
}

std::vector<float> ObstacleController::predictedAngles(float t, float frameTime) const {
    return predictedAngles(ringState(), t, frameTime);
}

std::vector<float> ObstacleController::predictedAngles(const RingState& now, float t, float frameTime) const {
    std::vector<float> out;
    predictedAngles(now, t, out, frameTime);
    return out;
}

void ObstacleController::predictedAngles(const RingState& now, float t, std::vector<float>& out,
                                         float frameTime) const {
    // The turn comes from the ring's present fields and the angles from `now`, so both must belong
    // to the same moment.
    const float turn = predictedTurn(t, frameTime);
    out.clear();
    out.reserve(now.bodies.size());
    for (const Body& b : now.bodies) out.push_back(wrapDegrees(b.angle + turn));
}

void ObstacleController::describe(nlohmann::json& out) const {
    out["ObstacleID"] = ObstacleID;
    out["speed"] = speed;
    out["direction"] = direction;
    out["pauseLeft"] = std::max(Timer, 0.f);
    out["angle"] = wrapDegrees(transform().eulerAngles().y);
}
