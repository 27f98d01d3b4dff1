// The ends of a wheel, of an attempt and of a level: the cleared wheel
// breaking apart, the failed attempt freezing the wheels, and the level's
// success with the falling layers and the camera's approach to the treasure.
#include "engine/object/Colorable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Vibration.h"
#include "engine/tween/Tween.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/LevelProgress.h"
#include "game/core/Names.h"
#include "game/core/SavedState.h"
#include "game/core/WheelTemplates.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayHandler.h"
#include "game/play/Levelhandler.h"
#include "game/play/ObstacleController.h"
#include "game/play/RingPart.h"
#include "game/play/WheelController.h"
#include "game/screens/CameraZoom.h"
#include "game/screens/PartsRotation.h"

#include <algorithm>
#include <set>

using pw::GameObject;
using pw::World;

namespace {

constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};

void removeColliders(GameObject& object) {
    for (pw::Collider* c : object.getComponents<pw::Collider>()) World::current().destroyImmediate(*c);
}

pw::RigidBody& bodyOf(GameObject& object) {
    if (auto* body = object.getComponent<pw::RigidBody>()) return *body;
    return object.addComponent<pw::RigidBody>();
}

int wheelKind() {
    return GameLevelState::wheelProprties ? GameLevelState::wheelProprties->CurrentWheelId : 0;
}

}  // namespace

void Levelhandler::Levelfailed() {
    World& world = World::current();
    SavedState::set(Keys::LevelCompleted, "NO");
    invoke(&Levelhandler::LevelFailedPopUp, 0);
    _GameOverHappend = true;
    GameLevelState::currentSubLevel = 0;
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (gm->PinGenerationPOint)
        for (pw::Transform* c : gm->PinGenerationPOint->transform().children())
            world.destroy(c->gameObject());
    if (gm->RingHolder)
        for (WheelController* wheel : gm->RingHolder->getComponentsInChildren<WheelController>())
            wheel->setEnabled(false);
    ObstacleController::freezeAll();  // the obstacle rings stop where they are
}

void Levelhandler::LevelFailedPopUp() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (gm->_GameScreens.Levelfailed) gm->_GameScreens.Levelfailed->setActive(true);
    if (gm->_GameScreens.Revive && gm->_GameScreens.Revive->activeSelf())
        gm->_GameScreens.Revive->setActive(false);
    // The attempt is over, as after the last wheel: the column of pins left
    // goes, rather than stand beside the failed card's buttons. Under the
    // revive offer it stays; the attempt may go on.
    ClosePinColumn();
}

void Levelhandler::LevelSuccess() {
    SavedState::set(Keys::LevelCompleted, "YES");
    GamePlayHandler* hud = GamePlayHandler::Instance.get();
    if (hud) pw::setObjectColor(hud->RightlevelIndicator.get(), kGreen);
    LevelProgress::AdvanceProgress();
    _GameOverHappend = true;
    if (hud) startSequence(ColorModifier(hud->bg, kWhite));
    startSequence(CameraZoom());
}

pw::Sequence Levelhandler::CameraZoom() {
    World& world = World::current();
    if (_levelData.IsWheelStacked) {
        for (GameObject* part : world.findAllWithTag(kRingPartTag)) removeColliders(*part);
        for (const ObjectRef& stacked : _StackWheels) {
            if (!stacked) continue;
            stacked->transform().setParent(nullptr, true);
            co_await pw::WaitForSeconds{0.05f};
            if (!stacked) continue;
            bodyOf(*stacked).addForce({0, -10, 0}, pw::ForceMode::Impulse);
        }
    }
    if (GameObject* pinsCount = world.find("PinsCount"))
        for (pw::Transform* c : pinsCount->transform().children()) world.destroy(c->gameObject());
    WheelController* wheel = WheelController::Instance.get();
    if (wheel && wheel->_Treasure) wheel->_Treasure->transform().setParent(nullptr, true);
    if (wheel) {
        for (size_t j = 0; j < wheel->Wheels.size(); ++j) {
            GameObject* layer = wheel->Wheels[j].get();
            if (!layer) continue;
            layer->transform().setParent(nullptr, true);
            if (int(j) > GameLevelState::maxSubLevel)
                world.destroy(*layer);
            else {
                WheelController::showLayer(*layer);
                Animatedwheels.push_back(ObjectRef(layer));
            }
        }
    }
    // The main camera by its tag: the renderer's list of cameras is not there when running headless.
    if (GameObject* camera = world.findWithTag("MainCamera"))
        if (auto* zoom = camera->getComponent<::CameraZoom>()) zoom->_CanZoom = true;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i <= GameLevelState::maxSubLevel && i < int(Animatedwheels.size()); ++i) {
            GameObject* source = Animatedwheels[size_t(i)].get();
            if (!source) continue;
            GameObject& copy = world.instantiate(*source);
            std::string name = copy.name();
            if (auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
            copy.setName(name);
            Animatedwheels.push_back(ObjectRef(&copy));
        }
    std::stable_sort(Animatedwheels.begin(), Animatedwheels.end(),
                     [](const ObjectRef& a, const ObjectRef& b) {
                         return (a ? a->name() : std::string()) < (b ? b->name() : std::string());
                     });
    // The layers fall down the screen and out of the picture. The camera
    // looks down on the play, so "down" for the player is world -z; falling
    // along the up axis would only carry them away from the camera, and the
    // widest layer would stay a dark disc under the reward cards.
    const std::vector<ObjectRef> falling = Animatedwheels;
    for (const ObjectRef& layer : falling) {
        if (layer) pw::tweens().moveWorldTo(layer, pw::TweenAxis::Z, -100.f, 20.f).ease(pw::Ease::spring);
        co_await pw::WaitForSeconds{0.075f};
    }
}

void Levelhandler::MoveWheelparts() {
    World& world = World::current();
    if (GameLevelState::currentSubLevel != GameLevelState::maxSubLevel)
        if (GamePlayHandler* hud = GamePlayHandler::Instance.get())
            for (int i = 0; i < GameLevelState::currentSubLevel && i < int(hud->_StageIndicators.size()); ++i)
                pw::setObjectColor(hud->_StageIndicators[size_t(i)].get(), kGreen);
    for (GameObject* pin : world.findAllWithTag(kPinTag)) world.destroy(*pin);
    const int kind = wheelKind();
    if (!_levelData.IsWheelStacked && kind < kFirstRemovingKind) WheelPartsFallFdown();
    if (kind < kFirstRemovingKind)
        ObstaclesFallDown();
    else  // a removing wheel drops nothing, but its obstacle rings go with it
        for (GameObject* creator : world.findAllWithTag(kObstaclesCreatorTag)) world.destroy(*creator);
}

void Levelhandler::WheelPartsFallFdown() {
    World& world = World::current();
    if (SavedState::get(Keys::VibrationEnabled) == 0) pw::vibrate();
    const bool hitCount = GameLevelState::wheelProprties && GameLevelState::wheelProprties->PinHitCount > 0;
    for (GameObject* part : world.findAllWithTag(kRingPartTag)) {
        removeColliders(*part);
        pw::Transform* groupTransform = part->transform().parent();
        if (!groupTransform) continue;
        GameObject& group = groupTransform->gameObject();
        group.transform().setParent(nullptr, true);
        RingPart* ring = part->getComponent<RingPart>();
        if (hitCount || !ring) {
            world.destroy(group, 0.3f);
            continue;
        }
        world.destroy(group, 2.f);
        part->addComponent<PartsRotation>();
        if (!_hasPowerupEnabled) startSequence(ring->AlphaFade());
        pw::RigidBody& body = bodyOf(group);
        body.freezeAllRotation();
        body.addForce(group.transform().up() * 2.5f, pw::ForceMode::Impulse);
        body.addForce(group.transform().forward() * 2.5f, pw::ForceMode::Impulse);
    }
}

void Levelhandler::ObstaclesFallDown() {
    World& world = World::current();
    std::set<GameObject*> moved;
    for (GameObject* obstacle : world.findAllWithTag(kRingPartObstacleTag)) {
        pw::Transform* parentTransform = obstacle->transform().parent();
        if (!parentTransform) continue;
        GameObject& parent = parentTransform->gameObject();
        if (!moved.insert(&parent).second) continue;
        parent.transform().setParent(nullptr, true);
        world.destroy(parent, 2.f);
        pw::RigidBody& body = bodyOf(parent);
        body.freezeAllRotation();
        body.addForce(parent.transform().forward() * 200.f, pw::ForceMode::Force);
    }
    for (GameObject* creator : world.findAllWithTag(kObstaclesCreatorTag)) world.destroy(*creator);
}
