#include "game/bot/Bot.h"

#include "engine/physics/RigidBody.h"
#include "engine/platform/base/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameLevelState.h"
#include "game/core/Names.h"
#include "game/play/Levelhandler.h"
#include "game/play/ObstacleController.h"
#include "game/play/PartLooks.h"
#include "game/play/PinHandler.h"
#include "game/play/HitRules.h"
#include "game/play/RingPart.h"
#include "game/play/WheelController.h"
#include "game/scenes/PlayTemplates.h"

#include <algorithm>
#include <cmath>

using pw::GameObject;

namespace {

/// Frames planned ahead: the tap frame and the whole flight with room to spare.
constexpr int kPlannedFrames = 30;
/// A part that has not grown in to this much of its size is not aimed at yet.
constexpr float kGrownIn = 0.98f;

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

bot::StuckPin stuckPinView(const pw::Transform& t, glm::vec3 centre) {
    using namespace playscene;
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 half = t.forward() * (kPinLength * 0.5f * std::abs(scale.z));
    const float a = planarDistance(t.position() + half, centre), b = planarDistance(t.position() - half, centre);
    bot::StuckPin view;
    view.angle = angleAroundCentre(centre, t.position());
    view.innerRadius = std::min(a, b);
    view.outerRadius = std::max(a, b);
    view.halfWidth = kPinWidth * 0.5f * std::max(std::abs(scale.x), std::abs(scale.y));
    return view;
}

void Bot::sceneChanged() {
    rings_.clear();
    ringsFoundAt_ = -1000;
    judgedPin_ = {};
    wheelId_ = {};
    setUpSeen_ = false;
    waitingPinId_ = {};
    framesWaited_ = 0;
    lastClearance_ = -1;
    flying_ = {};
    pressed_ = false;
}

glm::vec2 Bot::tapPoint() const {
    // Low in the middle of the screen, well below the throw line, away from controls.
    const glm::vec2 screen = world_.input().screenSize();
    const pw::ui::UiSystem* ui = pw::ui::UiSystem::find();
    for (float x : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
        for (float y : {0.3f, 0.2f, 0.45f, 0.1f}) {
            const glm::vec2 p{screen.x * x, screen.y * y};
            if (!ui || !ui->hitTest(p)) return p;
        }
    return {screen.x * 0.5f, screen.y * 0.3f};
}

bool Bot::readShot(bot::Shot& shot, bot::WheelMotion& motion, bot::WheelEvents& events, bool& anyTarget) {
    using namespace playscene;
    Levelhandler* flow = Levelhandler::_Instance.get();
    WheelController* wheel = WheelController::Instance.get();
    GameObject* pin = flow ? flow->waitingPin() : nullptr;
    if (!flow || !wheel || !pin || !wheel->isActiveAndEnabled() || !GameLevelState::wheelProprties)
        return false;
    const WheelProprties& def = *GameLevelState::wheelProprties;
    const pw::Transform& wheelT = wheel->transform();
    const glm::vec3 centre = wheelT.position();

    const int n = int(wheel->_Parts.size());
    if (n == 0) return false;

    // Which parts take this pin, and the pins already in the wheel, change
    // only when a pin lands, which brings a new waiting pin: worked out once
    // per waiting pin.
    if (pin->id() != judgedPin_) {
        judgedPin_ = pin->id();
        partPresent_.assign(size_t(n), false);
        partTakesPin_.assign(size_t(n), false);
        int targets = 0;
        int powerUpPart = -1;
        for (int i = 0; i < n; ++i) {
            GameObject* part = wheel->_Parts[size_t(i)].get();
            const RingPart* ring = part ? part->getComponent<RingPart>() : nullptr;
            const bool present = part && ring && part->activeInHierarchy();
            const bool takes = present && HitRules::takesPin(*part, *pin, def);
            partPresent_[size_t(i)] = present;
            partTakesPin_[size_t(i)] = takes;
            if (!takes) continue;
            ++targets;
            if (HitRules::holdsPowerUp(*part)) powerUpPart = i;
        }
        // The power-up last: once it runs, pins fly at a fixed rhythm that
        // can miss the same parts lap after lap, and the bot may not throw
        // meanwhile. Taken with the wheel's last pin it ends with the wheel.
        if (powerUpPart >= 0 && targets > 1) {
            partTakesPin_[size_t(powerUpPart)] = false;
            --targets;
        }
        anyTarget_ = targets > 0;

        stuckPins_.clear();
        auto collectPins = [&](auto&& self, const pw::Transform& t) -> void {
            for (const pw::Transform* c : t.children()) {
                if (!c->gameObject().activeInHierarchy()) continue;
                if (c->gameObject().compareTag(kPinTag)) stuckPins_.emplace_back(&c->gameObject());
                self(self, *c);
            }
        };
        collectPins(collectPins, wheelT);
    }
    anyTarget = anyTarget_;

    shot.parts.clear();
    for (int i = 0; i < n; ++i) {
        bot::PartView view;
        GameObject* part = wheel->_Parts[size_t(i)].get();
        view.present = partPresent_[size_t(i)] && part;
        view.acceptable = view.present && partTakesPin_[size_t(i)];
        if (view.present) {
            view.angle = angleAroundCentre(centre, part->transform().position());
            const float scale = part->transform().lossyScale().z;
            if (scale < kGrownIn) return false;  // still growing in
            view.outerRadius = kPartOuterRadius * scale;
        } else {
            // Where the part stood: its group's turn about the wheel's axis.
            const glm::quat groupTurn = pw::eulerToQuat({0, float(i) * 360.f / float(n), 0});
            view.angle = angleAroundCentre(centre, wheelT.transformPoint(groupTurn * glm::vec3(0, 0, 1)));
        }
        shot.parts.push_back(view);
    }

    // Pins stuck in the wheel (thrown or pre-placed).
    shot.pins.clear();
    for (const auto& stuck : stuckPins_) {
        if (!stuck || stuck.get() == pin) continue;
        shot.pins.push_back(stuckPinView(stuck->transform(), centre));
    }

    // The flight of the waiting pin.
    {
        const pw::Transform& t = pin->transform();
        const glm::vec3 scale = t.lossyScale();
        const glm::vec3 tip = t.position() + t.forward() * (kPinLength * 0.5f * std::abs(scale.z));
        shot.flight.tipStart = planarDistance(tip, centre);
        shot.flight.length = kPinLength * std::abs(scale.z);
        shot.flight.halfWidth = kPinWidth * 0.5f * std::abs(scale.x);
        float speed = calibration_.speed;
        if (speed <= 0) {
            const PinHandler* handler = pin->getComponent<PinHandler>();
            const pw::RigidBody* body = pin->getComponent<pw::RigidBody>();
            speed = handler && body && body->mass > 0 ? handler->Speed / body->mass : kPinSpeed;
        }
        shot.flight.speed = speed;
        shot.flight.contactBias = calibration_.contactBias;
    }

    // Obstacle rings, frame by frame while the pin flies.
    shot.obstacles.clear();
    const float dt = 1.f / 60.f;
    // Every ring counts, not only the current wheel's: a wheel that removes
    // its landed parts leaves its rings turning around the next wheel.
    const long frame = world_.clock().frameCount;
    bool stale = frame - ringsFoundAt_ >= 30 || frame - wheelSeenAt_ < 90;
    for (const auto& ring : rings_) stale = stale || !ring;
    if (stale) {
        rings_.clear();
        // The rings live under their creator, found by its tag.
        for (GameObject* creator : world_.findAllWithTag(kObstaclesCreatorTag))
            for (ObstacleController* ring : creator->getComponentsInChildren<ObstacleController>())
                rings_.emplace_back(ring);
        ringsFoundAt_ = frame;
    }
    for (const auto& handle : rings_) {
        ObstacleController* ring = handle.get();
        if (!ring || !ring->isActiveAndEnabled()) continue;
        const ObstacleController::RingState state = ring->ringState();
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
        std::vector<bot::ObstacleTrack> tracks(state.bodies.size());
        for (size_t b = 0; b < state.bodies.size(); ++b) {
            tracks[b].radius = state.bodies[b].radius;
            tracks[b].halfSize = state.bodies[b].halfSize;
        }
        for (int j = 0; j < kPlannedFrames; ++j) {
            const float t = float(j) * dt;
            const bool known = !(t > change);
            const std::vector<float> angles = ring->predictedAngles(state, known ? t : change);
            for (size_t b = 0; b < tracks.size() && b < angles.size(); ++b) {
                tracks[b].angle.push_back(angles[b]);
                tracks[b].spread.push_back(known ? 0.5f : 0.5f + fastest * (t - change));
            }
        }
        for (auto& track : tracks) shot.obstacles.push_back(std::move(track));
    }

    motion.speed = wheel->speed();
    motion.direction = wheel->direction();
    motion.slowDownLeft = wheel->slowDownLeft();
    motion.wheelSpeed = def.WheelSpeed;
    motion.autoHit = flow->_hasPowerupEnabled;
    events = {};
    events.slowDowns = !def.StayIdleRangeTime.empty() && def.StayIdleRangeTime != "0";
    if (def.RepeatingtimeToChangeDirection > 0 && setUpSeen_) {
        const double now = world_.clock().time;
        events.directionDraws =
            bot::directionDraws(setUpTime_, def.RepeatingtimeToChangeDirection, now, now + kPlannedFrames * dt);
    }
    return true;
}

void Bot::beforeFrame() {
    pressed_ = false;
    Levelhandler* flow = Levelhandler::_Instance.get();
    if (!flow || flow->gameOverHappened() || flow->_hasPowerupEnabled) return;
    GameObject* pin = flow->waitingPin();
    if (!pin || flying_) return;
    if (const PinHandler* handler = pin->getComponent<PinHandler>(); !handler || handler->enabled()) return;
    if (pin->id() != waitingPinId_) {
        waitingPinId_ = pin->id();
        framesWaited_ = 0;
        lastClearance_ = -1;
    }

    bot::Shot shot;
    bot::WheelMotion motion;
    bot::WheelEvents events;
    bool anyTarget = false;
    if (!readShot(shot, motion, events, anyTarget)) return;
    ++framesWaited_;
    const float waited = float(framesWaited_) / 60.f;
    const bot::Timeline timeline = planFrames(bot::Clockwork{world_.clock().time, world_.clock().fixedTime,
                                                             1.f / 60.f, world_.clock().fixedDeltaTime},
                                              kPlannedFrames);
    const std::vector<bot::Scenario> scenarios = wheelScenarios(motion, events, timeline);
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

    pressedAt_ = tapPoint();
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
    // A new wheel: its direction draws count from the frame it sets itself up.
    if (WheelController* wheel = WheelController::Instance.get()) {
        if (wheel->id() != wheelId_) {
            wheelId_ = wheel->id();
            setUpSeen_ = false;
            wheelSeenAt_ = world_.clock().frameCount;
        }
        if (!setUpSeen_ && !wheel->_EXistingWheels.empty()) {
            setUpSeen_ = true;
            setUpTime_ = world_.clock().time;
        }
    }
    watchFlight();
}
