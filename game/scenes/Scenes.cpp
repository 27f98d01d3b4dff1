#include "game/scenes/Scenes.h"

#include "game/scenes/SampleScene.h"

void registerGameScenes(pw::World& world) {
    world.registerScene("Sample", buildSampleScene);
}
