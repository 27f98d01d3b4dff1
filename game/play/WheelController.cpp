#include "game/play/WheelController.h"

#include "engine/physics/RigidBody.h"
#include "engine/platform/base/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Random.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/GameLevelState.h"
#include "game/core/Names.h"
#include "game/meta/Catalogue.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayHandler.h"
#include "game/play/HitRules.h"
#include "game/play/Levelhandler.h"
#include "game/play/PartLooks.h"
#include "game/play/PinHandler.h"
#include "game/play/RingPart.h"
#include "game/play/WheelBounce.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

using pw::GameObject;
using pw::World;

namespace {

const WheelProprties& definition() { return HitRules::currentWheel(); }
using HitRules::powerUpRunning;

void removeRef(std::vector<WheelController::ObjectRef>& list, const GameObject* object) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h.get() == object; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

void WheelController::start() {
    placeTreasureBox();
    RandNumber.clear();
    invoke(&WheelController::IntialConditions, 0);
}

// The power-up spins at a set rate and ignores Direction. Otherwise 25 is added before the sign:
// Speed 60 with Direction -1 gives -85, and a Speed slowed to almost 0 still leaves a turn of
// about 25.
float WheelController::angularSpeed() const {
    return powerUpRunning() ? 200.f : (Speed + 25.f) * Direction;
}

void WheelController::fixedUpdate() {
    transform().rotate({0, angularSpeed() * pw::Time::fixedDeltaTime(), 0});
}

void WheelController::update() {
    if (powerUpRunning()) return;
    if (Timer > 0) {
        const float dt = pw::Time::deltaTime();
        Timer -= dt;
        // Loses a share of itself each frame, so the fall is roughly exponential: a Timer of 2 s
        // takes 60 down to about 8. When the Timer runs out, Speed jumps back to the wheel's own
        // value.
        Speed -= Speed * dt;
    } else {
        Speed = definition().WheelSpeed;
    }
}

void WheelController::SpeedChanger() {
    Direction = pw::Random::value() < 0.5f ? 1.f : -1.f;
}

void WheelController::IdleRotation() {
    // A slow-down already running is left to finish, not extended.
    if (Timer <= 0) Timer = pw::Random::range(0.5f, 3.f);
}

void WheelController::IntialConditions() {
    const WheelProprties& def = definition();
    if (DataManager* dm = DataManager::Instance.get())
        dm->AssignWheelTextures(PartLooks::selectedWheelLook());
    // The parts wear the selected look: kinds 5 and 6 take a template built
    // for the other family with looks 1 to 16.
    for (const ObjectRef& part : _Parts)
        if (part) PartLooks::setLook(*part, PartLooks::resting(false));
    Speed = def.WheelSpeed;
    if (GameManager* gm = GameManager::Instance.get()) gm->_RewardTextIntervals = int(_Parts.size()) / 3;
    // Both lists start as copies of _Parts, so taking entries out of them leaves the full ring
    // untouched for counting and looks.
    _EXistingWheels = _Parts;
    UnallocatedParts = _Parts;

    if (GamePlayHandler* hud = GamePlayHandler::Instance.get()) {
        const bool hitCount = def.PinHitCount >= 1;
        if (hud->TotalHitsHolder) hud->TotalHitsHolder->setActive(hitCount);
        if (hud->TotalPinsHolder) hud->TotalPinsHolder->setActive(!hitCount);
        if (hitCount && hud->TotalHitsText)
            if (auto* text = hud->TotalHitsText->getComponent<pw::ui::Text>())
                text->setText(std::to_string(_WheelPinHitCount) + "/" + std::to_string(def.PinHitCount));
    }

    if (def.RepeatingtimeToChangeDirection > 0)
        invokeRepeating(&WheelController::SpeedChanger, 1.f, def.RepeatingtimeToChangeDirection);
    if (!def.StayIdleRangeTime.empty() && def.StayIdleRangeTime != "0") {
        const std::vector<float> range = DataManager::BuildListFromString(def.StayIdleRangeTime, '-');
        if (range.size() >= 2) {
            // A text of "2-5" gives the bounds 2 and 5. The period is drawn once and then repeats
            // unchanged for this wheel.
            const float period = pw::Random::range(range[0], range[1]);
            if (period > 0) invokeRepeating(&WheelController::IdleRotation, 0.f, period);
        } else {
            pw::log::error("wheel slow-downs need two values, found \"{}\"", def.StayIdleRangeTime);
        }
    }
    if (!def.Colours.empty()) ColourWheel();
    if (def.hasObstacles()) invoke(&WheelController::ObstacleGeneration, 0.2f);
    // Has to come before WheelswithPins, which draws its places from UnallocatedParts, the parts
    // left free of pickups.
    CoinsGeneration();
    if (def.PrePinsCount >= 1) {
        invoke(&WheelController::WheelswithPins, 0);
    } else if (GamePlayHandler* hud = GamePlayHandler::Instance.get()) {
        startSequence(hud->GeneratePinsIndiactors(pw::Handle<GameObject>(&gameObject())));
    }
}

void WheelController::ColourWheel() {
    const auto& colours = definition().Colours;
    if (colours.empty()) return;
    // Looks above 16 tint their own part's pattern in greys, the others the
    // grey part: either way a part shows its colour true.
    std::shared_ptr<pw::Texture> texture;
    if (PartLooks::skullLookSelected())
        texture = pw::Assets::texture(Catalogue::WheelPartTintTexturePath(PartLooks::selectedWheelLook()));
    else if (GameManager* gm = GameManager::Instance.get())
        texture = gm->_GeryTexture;
    for (const ObjectRef& part : _Parts) {
        if (!part) continue;
        // Colours are dealt in turn: three colours over eight parts cover them 3, 3 and 2 times.
        // Each live part adds one entry to _EXistingColors, which a later landing removes again.
        glm::vec4 colour = colours[size_t(Colorid) % colours.size()];
        colour.a = 1;
        PartLooks::giveOwnColour(*part, colour, texture);
        _EXistingColors.push_back(colour);
        ++Colorid;
    }
}

void WheelController::WheelswithPins() {
    const WheelProprties& def = definition();
    randomNumbers.clear();
    GameManager* gm = GameManager::Instance.get();
    int count = def.PrePinsCount;
    if (count > int(UnallocatedParts.size())) {
        // More pins than parts free of pickups would never find a place.
        pw::log::error("wheel asks for {} pre-placed pins but only {} parts are free; placing {}", count,
                       UnallocatedParts.size(), UnallocatedParts.size());
        count = int(UnallocatedParts.size());
    }
    for (int n = 0; n < count && gm && gm->pin; ++n) {
        // UnallocatedParts is not shortened as pins are placed, so the draw must not repeat an
        // index, or two pins would share a part.
        const int k = OnGenerateRandomNumber(int(UnallocatedParts.size()));
        GameObject* part = UnallocatedParts[size_t(k)].get();
        if (!part || !part->transform().parent()) continue;
        GameObject& group = part->transform().parent()->gameObject();
        pw::Transform* holder = group.transform().find(kPinHolderName);
        GameObject& pin = World::current().instantiate(*gm->pin, holder ? holder : &group.transform());
        pin.transform().setLocalPosition({0, 0, 0});
        pin.transform().setLocalRotation({1, 0, 0, 0});
        if (def.hasObstacles()) PinHandler::HalveAboutTip(pin.transform());
        if (def.PinHitCount <= 0 && World::current().activeSceneName() != kInfiniteModeSceneName)
            PartLooks::setLook(*part, PartLooks::resting(true));
        if (auto* ring = part->getComponent<RingPart>()) ring->_HasCollided = true;
        // Without its handler and body the copy cannot throw itself or be judged; it just turns
        // with the wheel. The steps after this book it like a landed pin, so a 12-part wheel with
        // 3 pre-placed pins starts at 3 and needs 9 more.
        if (auto* handler = pin.getComponent<PinHandler>()) World::current().destroyImmediate(*handler);
        if (auto* body = pin.getComponent<pw::RigidBody>()) World::current().destroyImmediate(*body);
        removeRef(_EXistingWheels, part);
        if (Levelhandler* lh = Levelhandler::_Instance.get()) ++lh->PinCount;
        ++GameLevelState::pinSubCount;
    }
    if (GamePlayHandler* hud = GamePlayHandler::Instance.get())
        startSequence(hud->GeneratePinsIndiactors(pw::Handle<GameObject>(&gameObject())));
}

void WheelController::ObstacleGeneration() {
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->_obstacleCreator) World::current().instantiate(*gm->_obstacleCreator);
}

int WheelController::OnGenerateRandomNumber(int num) {
    if (num <= 0) return 0;
    // The loop below redraws until it finds an unused value, so it would not end once all were
    // taken. With num 3 and 0 and 2 already drawn, it repeats until it gets 1.
    if (int(randomNumbers.size()) >= num) return pw::Random::range(0, num);  // nothing new is left
    int value;
    do {
        value = pw::Random::range(0, num);
    } while (std::find(randomNumbers.begin(), randomNumbers.end(), value) != randomNumbers.end());
    randomNumbers.push_back(value);
    return value;
}

GameObject* WheelController::GetChildWithName(GameObject& obj, std::string_view name) {
    pw::Transform* t = obj.transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

void WheelController::showLayer(GameObject& layer) {
    if (auto* renderer = layer.getComponent<pw::MeshRenderer>()) renderer->setEnabled(true);
}

// ---- Landing feedback --------------------------------------------------------

pw::Sequence WheelController::HitEffect(ObjectRef Part) {
    if (!Part) co_return;
    PartLooks::setLook(*Part, PartLooks::Look::Flash);
    co_await pw::WaitForSeconds{0.075f};
    if (!Part) co_return;
    // Looked up after the wait, so a pin that landed during the flash still leaves the part in its
    // taken look.
    const RingPart* ring = Part->getComponent<RingPart>();
    PartLooks::setLook(*Part,
                       ring && ring->_HasCollided ? PartLooks::resting(true) : PartLooks::Look::Normal);
}

pw::Sequence WheelController::WheelCentreHitEffect() {
    for (const ObjectRef& part : _Parts)
        if (part) PartLooks::setLook(*part, PartLooks::Look::Flash);
    co_await pw::WaitForSeconds{0.02f};
    // Puts back the look of a part without a pin throughout, which suits wheels that count hits
    // and do not mark their parts.
    for (const ObjectRef& part : _Parts)
        if (part) PartLooks::setLook(*part, PartLooks::resting(false));
}

void WheelController::HitAnimation() {
    WheelBounce::springBody(*this, WheelBounce::kHeight).onComplete(&WheelController::OnEndAnimation, *this);
}

void WheelController::OnEndAnimation() {
    WheelBounce::springBody(*this, 0.f);
}

void WheelController::describe(nlohmann::json& out) const {
    out["angle"] = transform().localEulerAngles().y;
    out["angularSpeed"] = angularSpeed();
    out["direction"] = Direction;
    out["parts"] = _Parts.size();
    out["partsAwaitingPin"] = _EXistingWheels.size();
    out["hits"] = _WheelPinHitCount;
}
