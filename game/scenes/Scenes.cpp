#include "game/scenes/Scenes.h"

#include "engine/object/World.h"
#include "engine/platform/base/Settings.h"
#include "engine/platform/Snapshot.h"
#include "game/bridge/ExternalInterfaceHandler.h"
#include "game/core/DataManager.h"
#include "game/meta/TimeManager.h"
#include "game/meta/WheelMaterials.h"
#include "game/screens/AudioHandler.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/InfiniteModeScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/MenuScreens.h"
#include "game/screens/FpsDisplay.h"
#include "game/core/Names.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/CollectionScene.h"
#include "game/scenes/SampleScene.h"

namespace {

// Every game scene begins by making the objects that live for the whole run:
// DataManager, AudioHandler and TimeManager (the request bridge makes itself
// on first use). The first of each claims the run; a later copy removes
// itself. So whichever scene a run starts in, the first-launch defaults are
// written, the shared wheel materials exist before the scene's templates are
// built, and the sound player is there.
// The frame-time overlay, over everything, top left.
void buildFpsDisplay(pw::World& world) {
    pw::GameObject& overlay = world.createObject("FpsDisplay");
    overlay.setActive(false);
    overlay.addComponent<pw::ui::Canvas>().sortOrder = 1000;
    pw::GameObject& text = world.createObject("Label", &overlay.transform());
    auto& rect = text.addComponent<pw::ui::RectTransform>();
    rect.setAnchor({0, 1});
    rect.pivot = {0, 1};
    auto& label = text.addComponent<pw::ui::Text>();
    label.alignment = pw::ui::TextAnchor::UpperLeft;
    overlay.addComponent<FpsDisplay>().Label = &label;
    overlay.setActive(true);
}

pw::World::SceneBuilder withPersistentObjects(void (*build)(pw::World&)) {
    return [build](pw::World& world) {
        DataManager& dm = world.createObject("DataManager").addComponent<DataManager>();
        if (DataManager::Instance.get() == &dm) WheelMaterials::Create(dm);
        world.createObject("AudioHandler").addComponent<AudioHandler>();
        world.createObject("TimeManager").addComponent<TimeManager>();
        if (pw::activeSettings().fps && !FpsDisplay::Instance) buildFpsDisplay(world);
        build(world);
    };
}

ExternalInterfaceHandler::SimulatedAnswers simulatedAnswers(pw::SimulatedAds ads) {
    switch (ads) {
        case pw::SimulatedAds::Watch: return ExternalInterfaceHandler::SimulatedAnswers::Watch;
        case pw::SimulatedAds::Skip: return ExternalInterfaceHandler::SimulatedAnswers::Skip;
        case pw::SimulatedAds::Fail: return ExternalInterfaceHandler::SimulatedAnswers::Fail;
    }
    return ExternalInterfaceHandler::SimulatedAnswers::Watch;
}

}  // namespace

void registerGameScenes(pw::World& world) {
    // Without a phone the bridge's advertisements end as the settings say,
    // and its exit prompt is the game's own.
    ExternalInterfaceHandler::simulatedAnswers = simulatedAnswers(pw::activeSettings().ads);
    ExternalInterfaceHandler::exitPrompt = [] { showQuitPrompt(pw::World::current()); };

    // The two level-progress values of the encrypted store, shown in snapshots.
    pw::registerEncryptedSnapshotKey("unlocked_level");
    pw::registerEncryptedSnapshotKey("played_level");

    world.registerScene("Sample", buildSampleScene);
    world.registerScene(kDemoSceneName, buildDemoScene);
    world.registerScene(kLoadingSceneName, withPersistentObjects(buildLoadingScene));
    world.registerScene(kMainMenuSceneName, withPersistentObjects(buildMainMenuScene));
    world.registerScene(kGamePlaySceneName, withPersistentObjects(buildGamePlayScene));
    world.registerScene(kInfiniteModeSceneName, withPersistentObjects(buildInfiniteModeScene));
    world.registerScene(kCollectionSceneName, withPersistentObjects(buildCollectionScene));
}
