#include "game/scenes/GamePlayScene.h"

#include "engine/object/World.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "game/play/GameManager.h"
#include "game/play/Levelhandler.h"
#include "game/scenes/GamePlayHud.h"
#include "game/scenes/ObstacleTemplates.h"
#include "game/scenes/PlayTemplates.h"
#include "game/screens/CameraZoom.h"
#include "game/screens/PlayViewFit.h"

namespace {

using namespace playscene;

// The camera looks straight down with +z as the screen's up. A narrow field
// of view from far above keeps the view close to a plan: the wheel's centre
// sits 60 % up a portrait screen and the launch point 10 % up, with the
// wheel spanning a little over half the width. PlayViewFit backs it away
// while obstacle rings would not fit across the screen.
constexpr float kFieldOfView = 15.f;
constexpr float kCameraHeight = 24.3f;
constexpr float kLaunchShare = 0.1f;

void buildCamera(pw::World& world) {
    pw::GameObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    auto& fit = camera.addComponent<PlayViewFit>();
    fit.BaseHeight = kCameraHeight;
    fit.FieldOfView = kFieldOfView;
    fit.LaunchPoint = kLaunchPoint;
    fit.LaunchShare = kLaunchShare;
    const glm::vec3 at = fit.positionAt(kCameraHeight);
    camera.transform().setPosition(at);
    camera.transform().lookAt({at.x, 0, at.z}, {0, 0, 1});
    auto& cam = camera.addComponent<pw::Camera>();
    cam.fieldOfView = kFieldOfView;
    cam.nearClip = 1.f;
    cam.farClip = 200.f;
    cam.clearColor = {0.11f, 0.12f, 0.2f, 1};
    camera.addComponent<CameraZoom>();

    pw::GameObject& sun = world.createObject("Directional Light");
    sun.transform().setEulerAngles({60, 30, 0});
    sun.addComponent<pw::DirectionalLight>();
}

pw::GameObject& screen(pw::World& world, const char* name) {
    // The screens get their content with their own behaviour; here they are
    // the objects the play shows and hides.
    pw::GameObject& s = world.createObject(name);
    s.setActive(false);
    return s;
}

}  // namespace

void buildGamePlayScene(pw::World& world) {
    buildCamera(world);

    pw::GameObject& managerObject = world.createObject("GameManager");
    auto& gm = managerObject.addComponent<GameManager>();

    pw::GameObject& ringHolder = world.createObject("RingHolder");
    gm.RingHolder = pw::Handle<pw::GameObject>(&ringHolder);
    pw::GameObject& launch = world.createObject("GenerationPoint");
    launch.transform().setPosition(kLaunchPoint);
    gm.PinGenerationPOint = pw::Handle<pw::GameObject>(&launch);

    for (pw::GameObject* wheel : buildWheelTemplates(world)) gm.Wheels.emplace_back(wheel);
    gm.pin = pw::Handle<pw::GameObject>(&buildPinTemplate(world));
    gm._obstacleCreator = pw::Handle<pw::GameObject>(&buildObstacleCreatorTemplate(world));
    const EffectTemplates fx = buildEffectTemplates(world);
    gm.Coin = fx.coin;
    gm.PowerUp = fx.powerUp;
    gm.TreasureBox = fx.treasureBox;
    gm.TreasureItems.emplace_back(fx.treasureItem);
    gm.pinhitBlue = fx.pinHitBlue;
    gm.PinHitRed = fx.pinHitRed;
    gm.ExpandingEffect = fx.expanding;
    gm.MagicPillarEffect = fx.magicPillar;
    gm.AutoHitEffect = fx.autoHit;
    gm.RewardTextPopUp = fx.rewardTextPopUp;
    for (pw::GameObject* f : fx.fireworks) gm._FireWorks.emplace_back(f);
    // A moved power-up keeps its picture, dimmed.
    gm.PowerUpMat = plain({1.f, 0.75f, 0.45f, 1});
    gm.PowerUpMat->setTexture(pw::Assets::texture("UI/PowerUp"));

    gm._GameScreens.Revive = &screen(world, "Revive");
    gm._GameScreens.Levelfailed = &screen(world, "Levelfailed");
    gm._GameScreens.LevelSuccess = &screen(world, "LevelSuccess");
    gm._GameScreens.Reward = &screen(world, "Reward");

    pw::GameObject& levelHandler = world.createTemplate("LevelHandler");
    levelHandler.addComponent<Levelhandler>();
    // The display starts the level: activating it spawns the level flow.
    gm._GameScreens.GamePlay = &buildGamePlayHud(world, levelHandler);
}
