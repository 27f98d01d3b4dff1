#include "game/scenes/Scenes.h"

#include "engine/object/World.h"
#include "engine/platform/Snapshot.h"
#include "game/core/DataManager.h"
#include "game/meta/WheelMaterials.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/InfiniteModeScene.h"
#include "game/scenes/SampleScene.h"

namespace {

// Every game scene begins by making the persistent DataManager. The first one
// made claims the run and keeps the shared wheel materials; a later copy
// removes itself. So whichever scene a run starts in, the first-launch
// defaults are written and the materials exist before the scene's templates
// are built.
pw::World::SceneBuilder withDataManager(void (*build)(pw::World&)) {
    return [build](pw::World& world) {
        DataManager& dm = world.createObject("DataManager").addComponent<DataManager>();
        if (DataManager::Instance.get() == &dm) WheelMaterials::Create(dm);
        build(world);
    };
}

}  // namespace

void registerGameScenes(pw::World& world) {
    // The two level-progress values of the encrypted store, shown in snapshots.
    pw::registerEncryptedSnapshotKey("unlocked_level");
    pw::registerEncryptedSnapshotKey("played_level");

    world.registerScene("Sample", buildSampleScene);
    world.registerScene(kDemoSceneName, buildDemoScene);
    world.registerScene(kGamePlaySceneName, withDataManager(buildGamePlayScene));
    world.registerScene(kInfiniteModeSceneName, withDataManager(buildInfiniteModeScene));
}
