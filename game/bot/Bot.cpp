#include "game/bot/Bot.h"

#include "engine/physics/RigidBody.h"
#include "engine/platform/base/Log.h"
#include "game/core/GameLevelState.h"
#include "game/core/Names.h"
#include "game/play/Levelhandler.h"
#include "game/play/ObstacleController.h"
#include "game/play/PinHandler.h"
#include "game/play/WheelController.h"
#include "game/scenes/PlayTemplates.h"

#include <algorithm>
#include <cmath>

using pw::GameObject;

namespace {

/// Frames planned ahead: the tap frame and the whole flight with room to spare.
constexpr int kPlannedFrames = 30;

/// How much the bot accepts after waiting `seconds` for a throw.
struct Patience {
    bot::Margins margins;
    double minLandWeight;  // 1: every way the wheel may turn must land
};

Patience patienceAfter(float seconds) {
    Patience p{bot::Margins{}, 1.0};
    if (seconds > 3) p.margins = bot::Margins{1.5f, 1.5f, 0.03f};
    if (seconds > 6) p.minLandWeight = 0.5;
    if (seconds > 10) {
        p.margins = bot::Margins{0.5f, 0.5f, 0.01f};
        p.minLandWeight = 1e-6;
    }
    return p;
}

float planarDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void Bot::sceneChanged(uint32_t) {
    view_.sceneChanged();
    waitingPinId_ = {};
    framesWaited_ = 0;
    lastClearance_ = -1;
    flying_ = {};
    pressed_ = false;
}

bool Bot::readShot(bot::Shot& shot, bot::WheelMotion& motion, bot::WheelEvents& events, bool& anyTarget) {
    // The obstacle tracks of the last frame lend their lists to this one's.
    trackPool_.swap(shot.obstacles);
    if (!view_.read(shot, calibration_.speed, calibration_.contactBias, anyTarget)) return false;
    const Levelhandler* flow = Levelhandler::_Instance.get();
    const WheelController* wheel = WheelController::Instance.get();
    const WheelProprties& def = *GameLevelState::wheelProprties;

    // Obstacle rings, frame by frame while the pin flies.
    size_t used = 0;
    const float dt = 1.f / 60.f;
    for (const auto& handle : view_.rings()) {
        ObstacleController* ring = handle.get();
        if (!ring || !ring->isActiveAndEnabled()) continue;
        ObstacleController::RingState& state = ringState_;
        ring->readRingState(state);
        if (state.bodies.empty()) continue;
        float fastest = 0;
        for (float v : ring->SpeedRangeList) fastest = std::max(fastest, std::abs(v));
        fastest += 20 + std::max(0.f, state.pauseSpeed);
        bool pauses = false;
        for (float v : ring->WaitingTimerangeList) pauses = pauses || v > 0;
        // Until the ring's next random change the forecast is exact; after it
        // the ring may be anywhere it can reach.
        float change = state.nextChangeIn;
        if (pauses) change = std::min(change, state.nextPauseCheckIn);
        const size_t first = used;
        for (size_t b = 0; b < state.bodies.size(); ++b, ++used) {
            if (used == trackPool_.size()) trackPool_.emplace_back();
            bot::ObstacleTrack& track = trackPool_[used];
            track.radius = state.bodies[b].radius;
            track.halfSize = state.bodies[b].halfSize;
            track.angle.clear();
            track.spread.clear();
        }
        for (int j = 0; j < kPlannedFrames; ++j) {
            const float t = float(j) * dt;
            const bool known = !(t > change);
            ring->predictedAngles(state, known ? t : change, angles_);
            for (size_t b = 0; first + b < used && b < angles_.size(); ++b) {
                trackPool_[first + b].angle.push_back(angles_[b]);
                trackPool_[first + b].spread.push_back(known ? 0.5f : 0.5f + fastest * (t - change));
            }
        }
    }
    trackPool_.resize(used);
    trackPool_.swap(shot.obstacles);

    motion.speed = wheel->speed();
    motion.direction = wheel->direction();
    motion.slowDownLeft = wheel->slowDownLeft();
    motion.wheelSpeed = def.WheelSpeed;
    motion.autoHit = flow->_hasPowerupEnabled;
    events = {};
    events.slowDowns = !def.StayIdleRangeTime.empty() && def.StayIdleRangeTime != "0";
    if (double setUpTime = 0; def.RepeatingtimeToChangeDirection > 0 && view_.wheelSetUp(setUpTime)) {
        const double now = world_.clock().time;
        events.directionDraws =
            bot::directionDraws(setUpTime, def.RepeatingtimeToChangeDirection, now, now + kPlannedFrames * dt);
    }
    return true;
}

void Bot::beforeFrame() {
    pressed_ = false;
    if (flying_) return;
    GameObject* pin = view_.pinToThrow();
    if (!pin) return;
    const Levelhandler* flow = Levelhandler::_Instance.get();
    if (pin->id() != waitingPinId_) {
        waitingPinId_ = pin->id();
        framesWaited_ = 0;
        lastClearance_ = -1;
    }

    bot::Shot& shot = shot_;
    bot::WheelMotion motion;
    bot::WheelEvents events;
    bool anyTarget = false;
    if (!readShot(shot, motion, events, anyTarget)) return;
    ++framesWaited_;
    const float waited = float(framesWaited_) / 60.f;
    bot::Timeline& timeline = timeline_;
    planFrames(bot::Clockwork{world_.clock().time, world_.clock().fixedTime, 1.f / 60.f,
                              world_.clock().fixedDeltaTime},
               kPlannedFrames, timeline);
    std::vector<bot::Scenario>& scenarios = scenarios_;
    wheelScenarios(motion, events, timeline, scenarios);
    const Patience patience = patienceAfter(waited);
    const bot::Verdict verdict = judgeThrow(shot, timeline, scenarios, patience.margins);

    bool take = verdict.landWeight >= patience.minLandWeight - 1e-9 && verdict.likely.lands;
    if (take && verdict.safe) {
        // Hold on while the strike point still moves away from the nearest
        // failing edge: throw at the widest clearance, or at a good one.
        const float half = 180.f / float(shot.parts.size());
        const float good = 0.45f * half;
        const float clearance = verdict.likely.clearance;
        if (clearance < good && clearance > lastClearance_ && waited < 3) {
            lastClearance_ = clearance;
            take = false;
        }
    } else {
        lastClearance_ = -1;
    }
    // A pin that no part would take (a colour left only on held parts) is
    // thrown away after a while rather than held for ever.
    if (!anyTarget && waited > 2) take = true;
    if (!take) return;

    pressedAt_ = view_.tapPoint();
    world_.input().press(pressedAt_);
    pressed_ = true;
    ++stats_.throws;
    if (!verdict.safe) ++stats_.riskyThrows;
    flying_ = pw::Handle<GameObject>(pin);
    inFlight_ = true;
    pinCountAtThrow_ = flow->PinCount;
    flowAtThrow_ = flow->id();
    flightStartStep_ = world_.clock().fixedStepCount;
    predictedContact_ = verdict.likely.contactStep;
    predictedPart_ = verdict.likely.part;
    lastTip_ = launchTip_ = shot.flight.tipStart;
    lastTipStep_ = -1;
    firstMovingStep_ = -1;
    measuredSpeed_ = 0;
    if (verbose)
        pw::log::info(
            "bot: throw at part {} (clearance {:.1f}, lands {:.2f}, contact step {}, waited {:.2f} s; "
            "tip {:.3f}, {:.2f} u/s, bias {:.3f})",
            verdict.likely.part, verdict.likely.clearance, verdict.landWeight, verdict.likely.contactStep,
            waited, shot.flight.tipStart, shot.flight.speed, shot.flight.contactBias);
}

bool Bot::landedSince() const {
    const Levelhandler* flow = Levelhandler::_Instance.get();
    return flow && flow->id() == flowAtThrow_ && flow->PinCount > pinCountAtThrow_;
}

void Bot::watchFlight() {
    if (!flying_) {
        // Gone at its contact: a wheel that removes landed parts took it
        // (or the auto-hit power-up replaced a failed one).
        if (inFlight_) {
            landedSince() ? ++stats_.landings : ++stats_.failures;
            inFlight_ = false;
        }
        return;
    }
    GameObject& pin = *flying_;
    const PinHandler* handler = pin.getComponent<PinHandler>();
    const long stepsNow = world_.clock().fixedStepCount;
    const long steps = stepsNow - flightStartStep_;
    if (handler && handler->collided()) {
        if (measuredSpeed_ > 0) calibration_.speed = measuredSpeed_;
        // The contact came in one of this frame's steps.
        const bool landed = landedSince();
        landed ? ++stats_.landings : ++stats_.failures;
        if (verbose) {
            // A failure leaves its red burst under what the pin struck.
            std::string struck;
            if (!landed)
                if (GameObject* burst = world_.find("PinHitRed(Clone)");
                    burst && burst->transform().parent()) {
                    const GameObject& what = burst->transform().parent()->gameObject();
                    struck = " on " + what.name() + " [" + what.tag() + "] at angle " +
                             std::to_string(angleAroundCentre(glm::vec3(0), what.transform().position())) +
                             " radius " +
                             std::to_string(planarDistance(what.transform().position(), glm::vec3(0)));
                }
            pw::log::info("bot: pin {} after {} steps (forecast {}), part {}{}", landed ? "landed" : "failed",
                          steps, predictedContact_, predictedPart_, struck);
        }
        // A landing's contact fell in (previous steps, steps]; nudge the
        // forecast towards it when it lies outside. (A failure may have met
        // an obstacle or a pin on the way and says nothing about the face.)
        if (!landed) {
            flying_ = {};
            inFlight_ = false;
            return;
        }
        ++calibration_.contactsSeen;
        const long before = lastTipStep_ >= 0 ? lastTipStep_ : 0;
        const float stepLength =
            calibration_.speed > 0 ? calibration_.speed * world_.clock().fixedDeltaTime : 0.2f;
        if (predictedContact_ > steps)
            calibration_.contactBias += 0.5f * stepLength;
        else if (predictedContact_ <= before)
            calibration_.contactBias -= 0.5f * stepLength;
        calibration_.contactBias = std::clamp(calibration_.contactBias, -0.4f, 0.4f);
        flying_ = {};
        inFlight_ = false;
        return;
    }
    if (!pin.transform().parent() || pin.transform().parent()->gameObject().name() != kGenerationPointName) {
        flying_ = {};
        inFlight_ = false;
        return;
    }
    // Its speed, from its first frames of flight.
    WheelController* wheel = WheelController::Instance.get();
    const glm::vec3 centre = wheel ? wheel->transform().position() : glm::vec3(0);
    const glm::vec3 tip =
        pin.transform().position() +
        pin.transform().forward() * (playscene::kPinLength * 0.5f * pin.transform().lossyScale().z);
    const float r = planarDistance(tip, centre);
    // Measured between two frames of free flight (the first step after the
    // release may still be getting under way), over a few steps.
    if (r < launchTip_ - 1e-3f) {
        if (firstMovingStep_ < 0) {
            firstMovingStep_ = steps;
            firstMovingTip_ = r;
        } else if (steps - firstMovingStep_ >= 3) {
            const float v =
                (firstMovingTip_ - r) / (float(steps - firstMovingStep_) * world_.clock().fixedDeltaTime);
            if (v > 0.5f) measuredSpeed_ = v;
        }
    }
    lastTip_ = r;
    lastTipStep_ = steps;
    if (steps > 600) {  // lost: it never struck anything
        flying_ = {};
        inFlight_ = false;
        ++stats_.failures;
    }
}

void Bot::afterFrame() {
    if (pressed_) {
        world_.input().release(pressedAt_);
        pressed_ = false;
    }
    view_.afterFrame();
    watchFlight();
}
