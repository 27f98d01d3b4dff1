// The back key (Escape) on every screen a player can reach, run in the real
// app: it leaves the screen the way its own back button does, and never more
// than one screen at a time.
#include "engine/net/Reachability.h"
#include "engine/object/World.h"
#include "engine/platform/Script.h"
#include "game/screens/MainMenuManager.h"

#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Game {
    pwtest::TempFolder folder;
    std::unique_ptr<pw::App> app;
    explicit Game(const std::string& scene) : app(pwtest::openApp(scene, folder.file("data"), true)) { seconds(0.1f); }
    ~Game() { pw::setReachabilityOverride(std::nullopt); }
    pw::World& world() { return app->world(); }
    void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) world().runFrame(1 / 60.f);
    }
    void back() {
        world().input().key(pw::Key::Back);
        seconds(0.5f);
    }
    bool shown(const char* path) { return world().find(path) != nullptr; }
};

struct PopUpCase {
    const char* name;
    const char* path;     // the pop-up's object while it is shown
    const char* opening;  // the button of the menu that opens it
};

class BackKeyOnAPopUp : public ::testing::TestWithParam<PopUpCase> {};

TEST_P(BackKeyOnAPopUp, ClosesItAndShowsTheMenuAgain) {
    const PopUpCase c = GetParam();
    Game g("MainMenuScene");
    pw::setReachabilityOverride(false);  // the gift's button then opens the offline notice
    ASSERT_TRUE(pw::AutomationHooks::current().pressButton(c.opening));
    g.seconds(0.6f);
    ASSERT_TRUE(g.shown(c.path));
    ASSERT_FALSE(g.shown("Canvas/MainMenu"));
    g.back();
    EXPECT_FALSE(g.shown(c.path));
    EXPECT_TRUE(g.shown("Canvas/MainMenu"));
    EXPECT_FALSE(g.shown("QuitPromptCanvas/QuitPrompt")) << "one press leaves one screen";
    EXPECT_EQ(g.world().activeSceneName(), "MainMenuScene");
}

INSTANTIATE_TEST_SUITE_P(Menu, BackKeyOnAPopUp,
                         ::testing::Values(PopUpCase{"Settings", "Canvas/Settings", "Settings"},
                                           PopUpCase{"Shop", "Canvas/Store", "Store"},
                                           PopUpCase{"OfflineNotice", "Canvas/InternectCheckingScreen", "DailyGift"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackKey, OnTheMenuAsksToQuitAndOnThePromptTakesItsNo) {
    Game g("MainMenuScene");
    g.back();
    ASSERT_TRUE(g.shown("QuitPromptCanvas/QuitPrompt")) << "the press that opened the prompt did not close it";
    g.back();
    EXPECT_FALSE(g.shown("QuitPromptCanvas/QuitPrompt"));
    EXPECT_TRUE(g.shown("Canvas/MainMenu"));
    EXPECT_FALSE(g.world().quitRequested());
}

class BackKeyInAScene : public ::testing::TestWithParam<const char*> {};

TEST_P(BackKeyInAScene, LeavesForTheMainMenu) {
    Game g(GetParam());
    g.seconds(1);
    g.back();
    EXPECT_EQ(g.world().activeSceneName(), "MainMenuScene");
}

INSTANTIATE_TEST_SUITE_P(Scenes, BackKeyInAScene, ::testing::Values("Collectionscene", "InfiniteMode", "GamePlayScene"));

}  // namespace
