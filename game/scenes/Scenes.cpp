#include "game/scenes/Scenes.h"

#include "game/scenes/DemoScene.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/SampleScene.h"

void registerGameScenes(pw::World& world) {
    world.registerScene("Sample", buildSampleScene);
    world.registerScene(kDemoSceneName, buildDemoScene);
    world.registerScene(kGamePlaySceneName, buildGamePlayScene);
}
