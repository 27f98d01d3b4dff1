/*
 * Loads scenes through builders registered by name and checks when the switch happens and what
 * outlives it. loadSceneNow builds at once, while loadScene waits for the end of the next
 * runFrame, so each test compares the state on both sides of that frame.
 */
#include "Recorder.h"

#include <gtest/gtest.h>

using namespace pw;
using pw::test::HookLog;
using pw::test::Recorder;

namespace {
class Registry : public Behaviour<Registry> {
public:
    // Static, so it outlasts each World; the test that uses it empties it first.
    static inline Handle<Registry> Instance;
    bool claimed = false;
    void awake() override { claimed = claimPersistentSingleton(Instance, *this); }
};
}  // namespace

TEST(Scenes, LoadHappensAtTheEndOfTheFrameAndKeepsOnlySurvivors) {
    HookLog log;
    World world;
    int menuBuilds = 0;
    world.registerScene("Menu", [&](World& w) {
        ++menuBuilds;
        w.createObject("MenuRoot").addComponent<Recorder>(&log, "menu");
    });
    world.registerScene("Play", [&](World& w) { w.createObject("PlayRoot"); });
    world.loadSceneNow("Menu");
    GameObject& keeper = world.createObject("Keeper");
    // Made after the menu was built, yet it belongs to the world like any other object and would
    // go with the menu without this flag.
    keeper.setSurvivesSceneLoad(true);
    Handle<GameObject> menuRoot(world.find("MenuRoot"));

    world.loadScene("Play");
    EXPECT_TRUE(menuRoot) << "nothing happens before the frame ends";
    EXPECT_EQ(world.activeSceneName(), "Menu");
    world.runFrame(1 / 60.f);
    EXPECT_EQ(world.activeSceneName(), "Play");
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(world.find("Keeper"), nullptr);
    EXPECT_NE(world.find("PlayRoot"), nullptr);
    // The old scene's objects get their full teardown, not just their memory freed.
    EXPECT_EQ(log.lines.back(), "menu.onDestroy");

    world.loadScene("Nowhere");  // unknown: logged, ignored
    world.runFrame(1 / 60.f);
    EXPECT_EQ(world.activeSceneName(), "Play");
    EXPECT_EQ(menuBuilds, 1);
}

// The name of a scene asked for during a frame lives in the world until the
// load; one too long for the string's own buffer must outlast that load.
TEST(Scenes, AWaitingLoadOfALongNameBuildsThatScene) {
    World world;
    const std::string name = "ASceneWhoseNameIsLongerThanAnyShortStringBuffer";
    std::string built;
    // The builder already sees its own scene as the active one, so the name is read at the very
    // moment when a copy freed too early would show.
    world.registerScene(name, [&](World& w) { built = w.activeSceneName(); });
    world.registerScene("Start", [](World&) {});
    world.loadSceneNow("Start");
    world.loadScene(name);
    world.runFrame(1 / 60.f);
    EXPECT_EQ(built, name);
    EXPECT_EQ(world.activeSceneName(), name);
}

TEST(Scenes, PersistentSingletonDuplicateDestroysItsOwnObject) {
    World world;
    Registry::Instance.reset();
    world.registerScene("Boot", [](World& w) { w.createObject("Registry").addComponent<Registry>(); });
    world.loadSceneNow("Boot");
    Registry* first = Registry::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->claimed);
    // The first Registry survives this load. The second finds Instance taken when it wakes, so its
    // claim fails and its object has to go.
    world.loadScene("Boot");  // the scene makes a second one
    world.runFrame(1 / 60.f);
    // The duplicate is made at the end of the frame before, so a destroy put off from there needs
    // one more frame end to take effect.
    world.runFrame(1 / 60.f);
    EXPECT_EQ(Registry::Instance.get(), first);
    EXPECT_EQ(world.findObjectsOfType<Registry>().size(), 1u);
}
