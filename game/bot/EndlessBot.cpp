#include "game/bot/EndlessBot.h"

#include "game/bot/Bot.h"

#include "engine/physics/RigidBody.h"
#include "engine/platform/base/Log.h"
#include "game/core/Names.h"
#include "game/play/InfiniteWheelHandler.h"
#include "game/play/ObstacleController.h"
#include "game/play/PartLooks.h"
#include "game/play/PinHandler.h"
#include "game/scenes/PlayTemplates.h"

#include <algorithm>
#include <cmath>

using pw::GameObject;

namespace {

constexpr int kPlannedFrames = 30;
/// The endless rim is round: many narrow virtual parts let the forecast's
/// flat faces follow it, and every one of them takes a pin.
constexpr int kRimSegments = 72;
/// Value of a merge, of a pin beside one of its colour, of parting a pair of another colour.
constexpr int kMerge = 10;
constexpr int kBesideItsColour = 5;
constexpr int kPartsAPair = -3;

float planarDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

glm::vec4 tailColour(const GameObject& pin) {
    return pin.transform().childCount() > 0 ? PartLooks::colourOf(pin.transform().child(0)->gameObject())
                                            : glm::vec4(1);
}

/// What the bot asks of a throw after waiting `seconds` for one.
struct Asks {
    bot::Margins margins;
    int valueBelowBest;    // how far below the best place it will settle
    bool everyWayLands;    // a direction draw in flight must not matter
    float centredShare;    // how near the middle of its gap the pin must come
};

Asks asksAfter(float seconds) {
    Asks a{bot::Margins{3, 3, 0.05f}, 0, true, 0.8f};
    if (seconds > 5) a = {bot::Margins{2, 2, 0.05f}, kBesideItsColour, true, 0.6f};
    if (seconds > 10) a = {bot::Margins{1, 1, 0.03f}, 100, true, 0.3f};
    if (seconds > 15) a = {bot::Margins{0.5f, 0.5f, 0.01f}, 100, false, 0};
    return a;
}

}  // namespace

void EndlessBot::sceneChanged() {
    waitingPinId_ = {};
    framesWaited_ = 0;
    stageSeen_ = -1;
    flying_ = {};
    pressed_ = false;
}

int EndlessBot::placementValue(glm::vec4 colour, glm::vec4 farLeft, glm::vec4 left, glm::vec4 right,
                               glm::vec4 farRight, int pins) {
    if (pins == 0) return 0;
    const auto same = [](glm::vec4 a, glm::vec4 b) { return PartLooks::sameColour(a, b); };
    if (pins >= 2) {
        const int matches = int(same(farLeft, colour) && same(left, colour)) +
                            int(same(left, colour) && same(right, colour)) +
                            int(same(right, colour) && same(farRight, colour));
        if (matches > 0) return kMerge + matches;
    }
    if (same(left, colour) || same(right, colour)) return kBesideItsColour;
    if (pins >= 2 && same(left, right)) return kPartsAPair;
    return 0;
}

int EndlessBot::valueAt(float at, glm::vec4 colour, float& nearest, float& halfGap) const {
    const int n = int(stuck_.size());
    if (n == 0) {
        nearest = halfGap = 180;
        return 0;
    }
    // The stuck pins in order round the wheel from `at`: the first is the
    // neighbour on one side, the last the neighbour on the other.
    std::vector<std::pair<float, int>> order;
    for (int k = 0; k < n; ++k) order.emplace_back(bot::wrap360(stuck_[size_t(k)].angle - at), k);
    std::sort(order.begin(), order.end());
    const float toRight = order.front().first, toLeft = 360.f - order.back().first;
    nearest = std::min(toRight, toLeft);
    halfGap = (toRight + toLeft) / 2;
    const auto colourAt = [&](int i) { return stuck_[size_t(order[size_t((i % n + n) % n)].second)].colour; };
    return placementValue(colour, colourAt(n - 2), colourAt(n - 1), colourAt(0), colourAt(1), n);
}

void EndlessBot::beforeFrame() {
    pressed_ = false;
    InfiniteWheelHandler* wheel = InfiniteWheelHandler::Instance.get();
    if (!wheel || !wheel->isActiveAndEnabled() || flying_) return;
    GameObject* pin = wheel->waitingPin();
    if (!pin) return;
    if (const PinHandler* handler = pin->getComponent<PinHandler>(); !handler || handler->enabled()) return;
    if (pin->id() != waitingPinId_) {
        waitingPinId_ = pin->id();
        framesWaited_ = 0;
    }
    ++framesWaited_;
    const float waited = float(framesWaited_) / 60.f;
    const Asks asks = asksAfter(waited);

    using namespace playscene;
    const pw::Transform& wheelT = wheel->transform();
    const glm::vec3 centre = wheelT.position();
    bot::Shot shot;
    for (int k = 0; k < kRimSegments; ++k) {
        bot::PartView part;
        part.angle = float(k) * 360.f / float(kRimSegments);
        part.acceptable = true;
        part.outerRadius = kPartOuterRadius;
        shot.parts.push_back(part);
    }
    // Every pin in the wheel strikes, those flying into a merge included.
    stuck_.clear();
    for (const pw::Transform* child : wheelT.children()) {
        const GameObject& stuck = child->gameObject();
        if (!stuck.compareTag(kPinTag) || !stuck.activeInHierarchy()) continue;
        const bot::StuckPin view = stuckPinView(stuck.transform(), centre);
        shot.pins.push_back(view);
        stuck_.push_back({view.angle, tailColour(stuck)});
    }
    {
        const pw::Transform& t = pin->transform();
        const glm::vec3 scale = t.lossyScale();
        shot.flight.tipStart =
            planarDistance(t.position() + t.forward() * (kPinLength * 0.5f * std::abs(scale.z)), centre);
        shot.flight.length = kPinLength * std::abs(scale.z);
        shot.flight.halfWidth = kPinWidth * 0.5f * std::abs(scale.x);
        const PinHandler* handler = pin->getComponent<PinHandler>();
        const pw::RigidBody* body = pin->getComponent<pw::RigidBody>();
        shot.flight.speed = body && body->mass > 0 ? handler->Speed / body->mass : kPinSpeed;
    }

    bot::WheelMotion motion;
    motion.speed = wheel->Speed;
    motion.direction = wheel->Direction;
    motion.slowDownLeft = wheel->Timer;
    motion.wheelSpeed = wheel->stage().WheelSpeed;
    bot::WheelEvents events;
    const double now = world_.clock().time;
    const float dt = 1.f / 60.f;
    if (stageSeen_ == wheel->CurrentLevel)
        events.directionDraws = bot::directionDraws(stageTime_, wheel->stage().RepeatingtimeToChangeDirection, now,
                                                    now + kPlannedFrames * dt);
    const bot::Timeline timeline = planFrames(
        bot::Clockwork{now, world_.clock().fixedTime, dt, world_.clock().fixedDeltaTime}, kPlannedFrames);
    const std::vector<bot::Scenario> scenarios = wheelScenarios(motion, events, timeline);

    // The best place there is: the middle of each gap wide enough to take a pin.
    const glm::vec4 colour = tailColour(*pin);
    const float pinAngle = std::atan(shot.flight.halfWidth / kPartOuterRadius) * 180.f / 3.14159265f;
    // A gap takes a pin when it clears both neighbours by the margin, with a
    // frame's turn to spare so that some frame's throw falls in it.
    const float frameTurn = std::abs(wheel->angularSpeed()) / 60.f;
    const float widest = 2 * (2 * pinAngle + asks.margins.pin + frameTurn + 1);
    int best = -100;
    if (stuck_.empty()) best = 0;
    for (const Stuck& s : stuck_) {
        float nearest = 0, halfGap = 0;
        const float probe = s.angle + 0.01f;
        valueAt(probe, colour, nearest, halfGap);
        if (2 * halfGap < widest) continue;
        float n2 = 0, h2 = 0;
        best = std::max(best, valueAt(s.angle + halfGap, colour, n2, h2));
    }

    bool take = true;
    double landing = 0;
    int worst = 1000;
    for (const bot::Scenario& sc : scenarios) {
        const bot::Outcome o = predictThrow(shot, timeline, sc.turn, asks.margins);
        if (!o.lands) {
            if (asks.everyWayLands) take = false;
            continue;
        }
        landing += sc.weight;
        float nearest = 0, halfGap = 0;
        const int value = valueAt(bot::kStrikeAngle - sc.turn[size_t(o.contactStep)], colour, nearest, halfGap);
        worst = std::min(worst, value);
        // The middle of the gap leaves the most room on both sides for later pins.
        if (nearest < asks.centredShare * halfGap) take = false;
    }
    if (landing < 0.5) take = false;
    if (worst < best - asks.valueBelowBest) take = false;
    if (!take) return;

    const glm::vec2 screen = world_.input().screenSize();
    pressedAt_ = {screen.x * 0.5f, screen.y * 0.3f};
    world_.input().press(pressedAt_);
    pressed_ = true;
    ++stats_.throws;
    flying_ = pw::Handle<GameObject>(pin);
    if (verbose)
        pw::log::info("bot: endless throw, stage {}, {} pins, value {} (best {}), waited {:.2f} s, speed {}",
                      wheel->CurrentLevel, stuck_.size(), worst, best, waited, wheel->angularSpeed());
}

void EndlessBot::afterFrame() {
    if (pressed_) {
        world_.input().release(pressedAt_);
        pressed_ = false;
    }
    if (InfiniteWheelHandler* wheel = InfiniteWheelHandler::Instance.get(); wheel && wheel->CurrentLevel != stageSeen_) {
        stageSeen_ = wheel->CurrentLevel;
        stageTime_ = world_.clock().time;
    }
    if (!flying_) return;
    const PinHandler* handler = flying_->getComponent<PinHandler>();
    if (!handler || !handler->collided()) return;
    const InfiniteWheelHandler* wheel = InfiniteWheelHandler::Instance.get();
    const bool landed = wheel && flying_->transform().parent() == &wheel->transform();
    landed ? ++stats_.landings : ++stats_.failures;
    if (verbose && !landed) pw::log::info("bot: endless pin failed");
    flying_ = {};
}
