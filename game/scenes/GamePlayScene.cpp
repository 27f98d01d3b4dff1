/*
 * Builds the level-mode scene by filling one GameManager with handles to the wheel holder, launch
 * point, templates, materials and screens. The helper builders make the objects, and this function
 * only stores what they return. Order matters: the display comes last, since activating it spawns
 * the level flow, which must find the manager already filled.
 */
#include "game/scenes/GamePlayScene.h"

#include "engine/object/World.h"
#include "engine/render/Assets.h"
#include "game/core/Names.h"
#include "game/meta/Catalogue.h"
#include "game/play/GameManager.h"
#include "game/play/Levelhandler.h"
#include "game/scenes/GamePlayHud.h"
#include "game/scenes/LevelEndScreens.h"
#include "game/scenes/ObstacleTemplates.h"
#include "game/scenes/PlayCamera.h"
#include "game/scenes/PlayTemplates.h"
#include "game/scenes/RewardTemplates.h"

using namespace playscene;

void buildGamePlayScene(pw::World& world) {
    buildPlayCamera(world);

    pw::GameObject& managerObject = world.createObject("GameManager");
    auto& gm = managerObject.addComponent<GameManager>();

    pw::GameObject& ringHolder = world.createObject("RingHolder");
    gm.RingHolder = pw::Handle<pw::GameObject>(&ringHolder);
    pw::GameObject& launch = world.createObject(kGenerationPointName);
    launch.transform().setPosition(kLaunchPoint);
    // Must be set before the display is built: buildGamePlayHud reads this handle once, through
    // GameManager::Instance, to give HudLayout its launch point.
    gm.PinGenerationPOint = pw::Handle<pw::GameObject>(&launch);

    for (pw::GameObject* wheel : buildWheelTemplates(world)) gm.Wheels.emplace_back(wheel);
    gm.pin = pw::Handle<pw::GameObject>(&buildPinTemplate(world));
    gm._obstacleCreator = pw::Handle<pw::GameObject>(&buildObstacleCreatorTemplate(world));
    const EffectTemplates fx = buildEffectTemplates(world);
    gm.Coin = fx.coin;
    gm.PowerUp = fx.powerUp;
    gm.pinhitBlue = fx.pinHitBlue;
    gm.PinHitRed = fx.pinHitRed;
    gm.ExpandingEffect = fx.expanding;
    gm.MagicPillarEffect = fx.magicPillar;
    gm.AutoHitEffect = fx.autoHit;
    const RewardTemplates rewards = buildRewardTemplates(world);
    gm.TreasureBox = rewards.treasureBox;
    for (pw::GameObject* item : rewards.treasureItems) gm.TreasureItems.emplace_back(item);
    for (pw::GameObject* f : rewards.fireworks) gm._FireWorks.emplace_back(f);
    gm.RewardTextPopUp = rewards.rewardTextPopUp;
    // A moved power-up keeps its picture, dimmed.
    gm._GeryTexture = pw::Assets::texture(Catalogue::kGreyPartTexture);
    gm.PowerUpMat = plain({1.f, 0.75f, 0.45f, 1});
    gm.PowerUpMat->setTexture(pw::Assets::texture("UI/PowerUp"));

    gm._GameScreens.Revive = &buildReviveScreen(world);
    // False leaves out the run's score, which the endless scene asks for by passing true.
    gm._GameScreens.Levelfailed = &buildLevelfailedScreen(world, "Levelfailed", false);
    // Takes animatedKnives from the reward templates, so those have to be built before this
    // screen.
    gm._GameScreens.LevelSuccess = &buildLevelSuccessScreen(world, rewards.animatedKnives);
    gm._GameScreens.Reward = &buildRewardScreen(world);

    // buildGamePlayHud itself stores its root in GamePlay before activating it; the assignment
    // below completes only after the level flow has been spawned.
    pw::GameObject& levelHandler = world.createTemplate("LevelHandler");
    levelHandler.addComponent<Levelhandler>();
    // The display starts the level: activating it spawns the level flow.
    gm._GameScreens.GamePlay = &buildGamePlayHud(world, levelHandler);
}
