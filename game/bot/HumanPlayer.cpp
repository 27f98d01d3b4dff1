#include "game/bot/HumanPlayer.h"

#include "engine/platform/base/Log.h"
#include "game/play/Levelhandler.h"
#include "game/play/ObstacleController.h"
#include "game/play/PinHandler.h"
#include "game/play/WheelController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using pw::GameObject;

namespace {

constexpr float kFrame = 1.f / 60.f;
/// How far ahead the player looks for an opening: three quarters of a second.
constexpr int kLookAhead = 45;
/// Frames planned for one throw's flight, with room to spare.
constexpr int kFlightFrames = 30;
/// The tap is settled this long before it is made; what is seen after that
/// no longer changes it.
constexpr float kCommitLead = 0.1f;
/// An opening a calm player trusts: a tenth of a second of frames.
constexpr int kTrustedOpening = 6;
/// How far inside an opening a calm player aims (when it is that long).
constexpr int kCalmLead = 6;
/// The turning speed is read from two looks this far apart (six frames, five
/// physics steps: the same turn every time on a steady wheel).
constexpr float kSpeedBaseline = 0.1f;
/// The looks kept: enough for the slowest reaction and the baseline.
constexpr double kMemory = 1.5;
/// A pin that neither landed nor failed by then counts as lost.
constexpr double kFlightLimit = 2.0;
/// A pin that no part takes is thrown away after this long.
constexpr double kGiveUp = 2.0;

}  // namespace

namespace human {

int aimFrame(const std::vector<bool>& lands, bool hurry, int widest, int lead) {
    struct Opening {
        int start, end;  // both included
        int length() const { return end - start + 1; }
    };
    std::vector<Opening> openings;
    for (int k = 0; k < int(lands.size()); ++k) {
        if (!lands[size_t(k)]) continue;
        if (!openings.empty() && openings.back().end == k - 1)
            openings.back().end = k;
        else
            openings.push_back({k, k});
    }
    if (openings.empty()) return -1;
    if (hurry) {
        const Opening& o = openings.front();
        return o.start == 0 ? 0 : std::min(o.start + 1, (o.start + o.end) / 2);
    }
    // Well inside the opening, or at its middle when it is short. One open
    // now may have opened before: it is aimed at now if enough is left.
    const Opening* chosen = nullptr;
    for (const Opening& o : openings)
        if (o.length() >= widest) {
            chosen = &o;
            break;
        }
    if (!chosen)
        chosen = &*std::max_element(openings.begin(), openings.end(),
                                    [](const Opening& a, const Opening& b) { return a.length() < b.length(); });
    const int inside = std::min(lead, (chosen->length() - 1) / 2);
    if (chosen->start == 0) return chosen->end >= lead ? 0 : chosen->end / 2;
    return chosen->start + inside;
}

float Dice::uniform() {
    return float(engine_() >> 8) * (1.f / 16777216.f);
}

float Dice::normal() {
    // Box–Muller, one of the pair.
    const float u = 1.f - uniform();  // (0, 1]
    const float v = uniform();
    return std::sqrt(-2.f * std::log(u)) * std::cos(2.f * std::numbers::pi_v<float> * v);
}

float Dice::reaction(const HumanTiming& timing) {
    const float median = std::max(timing.reactionMedian, 0.01f);
    const float sigma = std::max(timing.reactionSpread, 0.f) / median;  // of the logarithm
    const float z = std::clamp(normal(), -3.f, 3.f);
    return median * std::exp(sigma * z);
}

}  // namespace human

void HumanPlayer::sceneChanged(uint32_t seed) {
    view_.sceneChanged();
    dice_.seed(seed ^ 0x5eed1e55u);
    sights_.clear();
    wheelWatched_ = {};
    waitingPinId_ = {};
    committed_ = false;
    flying_ = {};
    inFlight_ = false;
    pressed_ = false;
}

void HumanPlayer::look() {
    WheelController* wheel = WheelController::Instance.get();
    if (!wheel || !wheel->isActiveAndEnabled()) {
        sights_.clear();
        return;
    }
    if (wheel->id() != wheelWatched_) {
        wheelWatched_ = wheel->id();
        sights_.clear();
    }
    const pw::Transform& t = wheel->transform();
    Sight sight;
    sight.time = world_.clock().time;
    sight.wheelAngle = angleAroundCentre(t.position(), t.transformPoint(glm::vec3(0, 0, 1)));
    for (const auto& ring : view_.rings())
        if (ring && ring->isActiveAndEnabled()) sight.rings.push_back({ring->id(), ring->ringState().angle});
    sights_.push_back(std::move(sight));
    while (!sights_.empty() && sights_.back().time - sights_.front().time > kMemory) sights_.pop_front();
}

const HumanPlayer::Sight* HumanPlayer::sightAt(double time) const {
    // The latest look taken by `time`.
    for (auto it = sights_.rbegin(); it != sights_.rend(); ++it)
        if (it->time <= time + 1e-6) return &*it;
    return nullptr;
}

bool HumanPlayer::seenTurning(double now, float& wheel, std::vector<float>& rings) const {
    const Sight* late = sightAt(now - double(reaction_));
    const Sight* early = late ? sightAt(late->time - double(kSpeedBaseline)) : nullptr;
    if (!late || !early || late->time - early->time < 0.5 * double(kSpeedBaseline)) return false;
    const float span = float(late->time - early->time);
    wheel = bot::angleDelta(late->wheelAngle, early->wheelAngle) / span;
    const Sight& current = sights_.back();
    rings.assign(current.rings.size(), 0.f);
    for (size_t r = 0; r < current.rings.size(); ++r) {
        const pw::ObjectId id = current.rings[r].first;
        auto find = [id](const Sight& s) -> const float* {
            for (const auto& [ring, angle] : s.rings)
                if (ring == id) return &angle;
            return nullptr;
        };
        const float *a = find(*late), *b = find(*early);
        if (a && b) rings[r] = bot::angleDelta(*a, *b) / span;
    }
    return true;
}

bool HumanPlayer::plan(const bot::Shot& shot, double now) {
    float wheelTurning = 0;
    std::vector<float> ringTurning;
    if (sights_.empty() || !seenTurning(now, wheelTurning, ringTurning)) return false;

    // The obstacles as they are now, ring by ring in the order of the looks.
    struct Body {
        float angle, radius, halfSize, turning;
    };
    std::vector<Body> bodies;
    for (const auto& ring : view_.rings()) {
        if (!ring || !ring->isActiveAndEnabled()) continue;
        float turning = 0;
        const std::vector<std::pair<pw::ObjectId, float>>& seen = sights_.back().rings;
        for (size_t r = 0; r < seen.size() && r < ringTurning.size(); ++r)
            if (seen[r].first == ring->id()) turning = ringTurning[r];
        for (const ObstacleController::Body& b : ring->ringState().bodies)
            bodies.push_back({b.angle, b.radius, b.halfSize, turning});
    }

    const pw::Clock& clock = world_.clock();
    const bot::Timeline all = bot::planFrames(
        bot::Clockwork{clock.time, clock.fixedTime, kFrame, clock.fixedDeltaTime}, kLookAhead + kFlightFrames);
    const bot::Margins margins{0.5f, 0.5f, 0.02f};
    std::vector<bool> lands(kLookAhead + 1, false);
    std::vector<int> parts(kLookAhead + 1, -1);
    int stepsBefore = 0;  // steps run before frame k
    size_t firstStep = 1;
    for (int k = 0; k <= kLookAhead; ++k) {
        while (firstStep < all.stepFrame.size() && all.stepFrame[firstStep] < k) {
            ++firstStep;
            ++stepsBefore;
        }
        // A throw k frames from now, as the player expects the scene then.
        bot::Timeline from;
        from.frameDelta = all.frameDelta;
        from.fixedDelta = all.fixedDelta;
        from.stepFrame.push_back(-1);
        for (size_t s = firstStep; s < all.stepFrame.size(); ++s) {
            from.stepFrame.push_back(all.stepFrame[s] - k);
            if (all.stepFrame[s] == k) from.releaseStep = from.steps();
        }
        from.frameTime.assign(all.frameTime.begin() + k, all.frameTime.end());
        const float turnedBy = wheelTurning * all.fixedDelta * float(stepsBefore);
        bot::Shot then = shot;
        for (bot::PartView& p : then.parts) p.angle = bot::wrap360(p.angle + turnedBy);
        for (bot::StuckPin& p : then.pins) p.angle = bot::wrap360(p.angle + turnedBy);
        const int flightFrames = int(from.frameTime.size());
        for (const Body& b : bodies) {
            bot::ObstacleTrack track;
            track.radius = b.radius;
            track.halfSize = b.halfSize;
            for (int j = 0; j < flightFrames; ++j) {
                track.angle.push_back(bot::wrap360(b.angle + b.turning * kFrame * float(k + j)));
                track.spread.push_back(0.5f);
            }
            then.obstacles.push_back(std::move(track));
        }
        std::vector<float> turn(size_t(from.steps()) + 1, 0.f);
        for (size_t s = 1; s < turn.size(); ++s) turn[s] = wheelTurning * from.fixedDelta * float(s);
        const bot::Outcome o = bot::predictThrow(then, from, turn, margins);
        lands[size_t(k)] = o.lands;
        parts[size_t(k)] = o.part;
    }

    const int aim = human::aimFrame(lands, hurry_, kTrustedOpening, kCalmLead);
    if (aim < 0 || float(aim) * kFrame > kCommitLead) return false;
    const float error = std::clamp(dice_.normal(), -3.f, 3.f) * timing_.timingError;
    committed_ = true;
    tapAt_ = std::max(now, now + double(float(aim) * kFrame + error));
    expectedPart_ = parts[size_t(aim)];
    if (verbose)
        pw::log::info("human: tap in {} frames {:+.0f} ms at part {} ({}, reaction {:.0f} ms, turning {:.0f} deg/s)",
                      aim, error * 1000.f, expectedPart_, hurry_ ? "hurried" : "calm", reaction_ * 1000.f,
                      wheelTurning);
    return true;
}

void HumanPlayer::beforeFrame() {
    pressed_ = false;
    if (flying_) return;
    GameObject* pin = view_.pinToThrow();
    if (!pin) return;
    const Levelhandler* flow = Levelhandler::_Instance.get();
    const double now = world_.clock().time;
    if (pin->id() != waitingPinId_) {
        // A new pin to throw: how quick and how calm the player is for it.
        waitingPinId_ = pin->id();
        pinSeenAt_ = now;
        reaction_ = dice_.reaction(timing_);
        hurry_ = dice_.uniform() < timing_.hurryChance;
        committed_ = false;
    }
    if (!committed_) {
        if (now < pinSeenAt_ + double(reaction_)) return;  // not yet noticed
        bot::Shot shot;
        bool anyTarget = false;
        if (!view_.read(shot, 0.f, 0.f, anyTarget)) return;
        if (!anyTarget) {
            // Nothing takes this pin: thrown away after a while.
            if (now - pinSeenAt_ < kGiveUp) return;
            committed_ = true;
            tapAt_ = now;
        } else if (!plan(shot, now)) {
            return;
        }
    }
    if (now + 0.5 * double(kFrame) < tapAt_) return;

    pressedAt_ = view_.tapPoint();
    world_.input().press(pressedAt_);
    pressed_ = true;
    committed_ = false;
    ++stats_.throws;
    flying_ = pw::Handle<GameObject>(pin);
    inFlight_ = true;
    thrownAt_ = now;
    pinCountAtThrow_ = flow->PinCount;
    flowAtThrow_ = flow->id();
}

void HumanPlayer::watchFlight() {
    if (!inFlight_) return;
    const Levelhandler* flow = Levelhandler::_Instance.get();
    const bool landed = flow && flow->id() == flowAtThrow_ && flow->PinCount > pinCountAtThrow_;
    const PinHandler* handler = flying_ ? flying_->getComponent<PinHandler>() : nullptr;
    // Gone at its contact (a wheel that removes landed parts took it), or
    // stopped by what it struck.
    if (!flying_ || (handler && handler->collided())) {
        landed ? ++stats_.landings : ++stats_.failures;
        if (verbose) pw::log::info("human: pin {} (aimed at part {})", landed ? "landed" : "failed", expectedPart_);
    } else if (world_.clock().time - thrownAt_ > kFlightLimit) {
        ++stats_.lostPins;
        pw::log::warn("human: a pin thrown {:.1f} s ago has neither landed nor failed", kFlightLimit);
    } else {
        return;
    }
    flying_ = {};
    inFlight_ = false;
}

void HumanPlayer::afterFrame() {
    if (pressed_) {
        world_.input().release(pressedAt_);
        pressed_ = false;
    }
    view_.afterFrame();
    look();
    watchFlight();
}
