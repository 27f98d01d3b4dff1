/*
 * Sets up the reward screen whenever it is enabled, by looking for a painting part in the world,
 * and on "Collect" starts a transition before handing over to the level-complete screen. The part
 * has to exist before the screen is enabled, because the search happens only in onEnable.
 */
#include "game/meta/Rewardhandler.h"

#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/Names.h"
#include "game/play/GameManager.h"
#include "game/screens/CameraZoom.h"
#include "game/screens/IconTarget.h"
#include "game/screens/ItweenTransistion.h"

using pw::GameObject;
using pw::World;

void Rewardhandler::onEnable() {
    World& world = World::current();
    const bool painting = world.find("PaintItem(Clone)") != nullptr;
    if (painting)
        if (pw::Camera* camera = playCamera())
            if (auto* zoom = camera->getComponent<CameraZoom>()) zoom->_CanZoom = false;
    if (CollectButton) CollectButton->setActive(painting);
    if (RewardText) {
        RewardText->setActive(!painting);
        if (auto* text = RewardText->getComponent<pw::ui::Text>(); text && !painting)
            text->setText("You got a Diamond!");
    }
}

void Rewardhandler::OnSelectedEvent(GameObject& Item) {
    if (Item.name() != "Collect") return;
    Transitions(gameObject());
    // The delay gives the transition a quarter of a second before CollectEvent deactivates this
    // object.
    invoke(&Rewardhandler::CollectEvent, 0.25f);
}

void Rewardhandler::CollectEvent() {
    World& world = World::current();
    gameObject().setActive(false);
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->_GameScreens.LevelSuccess)
        gm->_GameScreens.LevelSuccess->setActive(true);
    if (GameObject* box = world.find(kTreasureBoxCloneName)) world.destroy(*box);
}
