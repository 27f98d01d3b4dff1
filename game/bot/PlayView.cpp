#include "game/bot/PlayView.h"

#include "engine/physics/RigidBody.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameLevelState.h"
#include "game/core/Names.h"
#include "game/play/HitRules.h"
#include "game/play/Levelhandler.h"
#include "game/play/ObstacleController.h"
#include "game/play/PinHandler.h"
#include "game/play/RingPart.h"
#include "game/play/WheelController.h"
#include "game/scenes/PlayTemplates.h"

#include <algorithm>
#include <cmath>

using pw::GameObject;

namespace {

/// A part that has not grown in to this much of its size is not aimed at yet.
constexpr float kGrownIn = 0.98f;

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

void PlayView::sceneChanged() {
    rings_.clear();
    ringsFoundAt_ = -1000;
    judgedPin_ = {};
    wheelId_ = {};
    setUpSeen_ = false;
}

bool PlayView::read(bot::Shot& shot, float speed, float contactBias, bool& anyTarget) {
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
        // can miss the same parts lap after lap, and no one may throw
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
    const pw::Transform& t = pin->transform();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 tip = t.position() + t.forward() * (kPinLength * 0.5f * std::abs(scale.z));
    shot.flight.tipStart = planarDistance(tip, centre);
    shot.flight.length = kPinLength * std::abs(scale.z);
    shot.flight.halfWidth = kPinWidth * 0.5f * std::abs(scale.x);
    if (speed <= 0) {
        const PinHandler* handler = pin->getComponent<PinHandler>();
        const pw::RigidBody* body = pin->getComponent<pw::RigidBody>();
        speed = handler && body && body->mass > 0 ? handler->Speed / body->mass : kPinSpeed;
    }
    shot.flight.speed = speed;
    shot.flight.contactBias = contactBias;
    shot.obstacles.clear();
    return true;
}

GameObject* PlayView::pinToThrow() const {
    Levelhandler* flow = Levelhandler::_Instance.get();
    if (!flow || flow->gameOverHappened() || flow->_hasPowerupEnabled) return nullptr;
    GameObject* pin = flow->waitingPin();
    const PinHandler* handler = pin ? pin->getComponent<PinHandler>() : nullptr;
    return handler && !handler->enabled() ? pin : nullptr;
}

const std::vector<pw::Handle<ObstacleController>>& PlayView::rings() {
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
    return rings_;
}

void PlayView::afterFrame() {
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
}

glm::vec2 PlayView::tapPoint() const {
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

