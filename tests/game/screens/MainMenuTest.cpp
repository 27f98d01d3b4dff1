// The main menu scene run in the real app, headless: the refresh each time
// it shows, the buttons, the back key, and the settings pop-up.
#include "engine/object/World.h"
#include "engine/platform/Script.h"
#include "engine/platform/base/Log.h"
#include "game/bridge/ExternalInterfaceHandler.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/screens/FpsDisplay.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/MainMenuManager.h"
#include "game/screens/SettingsHandler.h"

#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

namespace {

// One run of the app on the main menu scene. The folder is declared before the app because the
// app's data lies in it: it must exist first and, as members are destroyed in reverse order, it
// goes only after the app has closed.
struct Menu {
    pwtest::TempFolder folder;
    std::unique_ptr<pw::App> app;
    Menu() : app(pwtest::openApp("MainMenuScene", folder.file("data"), true)) {}
    /// The menu over a saved game of its own, kept from run to run.
    explicit Menu(const std::string& data) : app(pwtest::openApp("MainMenuScene", data, true)) {}
    pw::World& world() { return app->world(); }
    // Frames are a fixed 1/60 s, so the counts in the tests are times: 12 frames are 0.2 s,
    // whatever the speed of the machine.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().runFrame(1 / 60.f);
    }
    // Goes through the manager's own reference, not a lookup by path, so it also works while the
    // menu is hidden, as the shop test needs.
    MainMenuHandler& handler() { return *MainMenuManager::Instance->_PoPUpScreens.MainMenu->getComponent<MainMenuHandler>(); }
    // Runs one frame after the press, which counts towards any wait that follows. The result is
    // the button's, false when no button took the press.
    bool press(const std::string& name) {
        const bool pressed = pw::AutomationHooks::current().pressButton(name);
        frames(1);
        return pressed;
    }
    /// Shows the main menu again, as coming back from another screen does.
    void reshow() {
        pw::GameObject& menu = *MainMenuManager::Instance->_PoPUpScreens.MainMenu;
        // The menu is already showing, so it has to go off first for the second call to be a real
        // showing and run its refresh.
        menu.setActive(false);
        menu.setActive(true);
    }
};

TEST(MainMenu, ThePreviewFollowsTheSelectedLookSkullAboveSixteen) {
    Menu m;
    // 16 and 17 lie on either side of the change of model; ending on 1 checks that the preview
    // also turns back from the skull.
    for (const int look : {16, 17, 24, 1}) {
        SCOPED_TRACE(look);
        SavedState::set(Keys::CurrentSelectedWheelNumber, look);
        m.reshow();
        EXPECT_EQ(m.handler().Wheel3d->activeSelf(), look <= 16);
        EXPECT_EQ(m.handler().SkullWheel3d->activeSelf(), look > 16);
    }
}

TEST(MainMenu, TheCollectionMarkerShowsWhileACompletedPaintingsRewardWaits) {
    Menu m;
    EXPECT_FALSE(m.handler().CollectionIndicator->activeSelf());
    // The marker needs both keys: painting 6 completed but not collected shows it, and collecting
    // the reward below hides it again.
    SavedState::set(Keys::Frame(6), 1);
    m.reshow();
    EXPECT_TRUE(m.handler().CollectionIndicator->activeSelf());
    SavedState::set(Keys::FrameCollected(6), 1);
    m.reshow();
    EXPECT_FALSE(m.handler().CollectionIndicator->activeSelf());
}

TEST(MainMenu, TheLevelButtonPlaysTheUnlockedLevelOrARandomOneAfterTheLast) {
    struct Case {
        int unlocked;
        int lowest, highest;
    };
    // -1 plays level 1, 12 plays itself, and 181, one past the last level, gives a random level,
    // so only its range of 1 to 180 can be checked.
    for (const Case c : {Case{-1, 1, 1}, Case{12, 12, 12}, Case{181, 1, 180}}) {
        SCOPED_TRACE(c.unlocked);
        Menu m;
        GameLevelState::unlockedLevel = c.unlocked;
        ASSERT_TRUE(m.press("LevelNumberIndicator"));
        // With the frame inside press this makes 13 frames, about 0.22 s, short of the quarter
        // second the menu takes to close; the next four bring it to 17, about 0.28 s, just past
        // it.
        m.frames(12);
        EXPECT_EQ(m.world().activeSceneName(), "MainMenuScene");  // still closing
        m.frames(4);
        EXPECT_EQ(m.world().activeSceneName(), "GamePlayScene");
        EXPECT_GE(GameLevelState::currentLevel, c.lowest);
        EXPECT_LE(GameLevelState::currentLevel, c.highest);
    }
}

TEST(MainMenu, EachBackKeyPressAsksForTheExitPromptOnce) {
    Menu m;
    std::vector<std::string> asked;
    // The sink holds a reference to the local list, so it must be taken out before the list goes.
    // The list is destroyed before the app, which could still log while closing.
    pw::log::setSink([&](pw::log::Level, std::string_view line) {
        if (line.find("ApplicationQuit") != std::string_view::npos) asked.emplace_back(line);
    });
    m.world().input().key(pw::Key::Back);
    m.frames(3);
    m.world().input().key(pw::Key::Back);
    m.frames(1);
    pw::log::setSink({});
    // An exact count catches both a missed press and one press answered again in the frames after
    // it.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(m.world().find("QuitPromptCanvas/QuitPrompt"));
}

TEST(MainMenu, TheShopOpensInTheMenusPlaceAndBackLeadsHome) {
    Menu m;
    // Taken from the manager because the shop starts hidden. The reference stays good throughout,
    // as the shop is switched on and off and not destroyed.
    pw::GameObject& store = *MainMenuManager::Instance->_PoPUpScreens.Store;
    ASSERT_TRUE(m.press("Store"));
    m.frames(12);
    EXPECT_FALSE(store.activeSelf());  // the menu is still closing
    m.frames(8);
    EXPECT_TRUE(store.activeSelf());
    EXPECT_FALSE(MainMenuManager::Instance->_PoPUpScreens.MainMenu->activeSelf());
    EXPECT_FALSE(m.handler().Wheel3d->activeSelf());
    ASSERT_TRUE(m.press("Back"));
    m.frames(20);
    EXPECT_FALSE(store.activeSelf());
    EXPECT_TRUE(MainMenuManager::Instance->_PoPUpScreens.MainMenu->activeSelf());
    EXPECT_TRUE(m.handler().Wheel3d->activeSelf());
}

TEST(MainMenu, SettingsShowTheStoredStateAndSwitchIt) {
    Menu m;
    // Both keys are written before the pop-up opens, since it reads the stored state as it shows.
    SavedState::set(Keys::SettingsFirstLaunch, 1);
    SavedState::set(Keys::VibrationEnabled, 1);
    ASSERT_TRUE(m.press("Settings"));
    m.frames(20);
    auto& settings = *MainMenuManager::Instance->_PoPUpScreens.Settings->getComponent<SettingsHandler>();
    EXPECT_TRUE(settings._Soundon->activeSelf());
    // For this key a stored 1 means off, despite its name: 1 shows the VibrationOff object, and
    // pressing that stores 0 and shows VibrationOn.
    EXPECT_FALSE(settings.VibrationOn->activeSelf());
    EXPECT_TRUE(settings.VibrationOff->activeSelf());
    ASSERT_TRUE(m.press("VibrationOff"));
    EXPECT_EQ(SavedState::get(Keys::VibrationEnabled), 0);
    EXPECT_TRUE(settings.VibrationOn->activeSelf());
    // The two presses go once round, on to off and back, so the stored value ends at 0, which is
    // on.
    ASSERT_TRUE(m.press("SoundOn"));
    ASSERT_TRUE(m.press("SoundOff"));
    EXPECT_EQ(SavedState::get(Keys::SoundEnabled), 0);
    // An unknown name gives false, so the asserted presses above do prove that their buttons were
    // found.
    EXPECT_FALSE(m.press("Nothing"));
}

TEST(MainMenu, ColourShapesStartOffAndStayAsSwitchedInTheNextRun) {
    // The folder is made outside the loop so that the second run finds the first run's save. Each
    // Menu ends with its pass, closing the app before the next one opens the same data.
    pwtest::TempFolder folder;
    const std::string data = folder.file("data");
    for (const bool firstRun : {true, false}) {
        SCOPED_TRACE(firstRun ? "a fresh install" : "the next run");
        Menu m(data);
        ASSERT_TRUE(m.press("Settings"));
        m.frames(20);
        auto& settings = *MainMenuManager::Instance->_PoPUpScreens.Settings->getComponent<SettingsHandler>();
        // Here 1 means on, the reverse of the vibration key: the first run starts at 0 with the
        // off object showing, and the second finds the 1 stored by the press below.
        EXPECT_EQ(settings.ColourShapesOn->activeSelf(), !firstRun);
        EXPECT_EQ(settings.ColourShapesOff->activeSelf(), firstRun);
        EXPECT_EQ(SavedState::get(Keys::ColourShapes), firstRun ? 0 : 1);
        if (firstRun) {
            ASSERT_TRUE(m.press("ColourShapesOff"));
            EXPECT_EQ(SavedState::get(Keys::ColourShapes), 1);
            EXPECT_TRUE(settings.ColourShapesOn->activeSelf());
            EXPECT_FALSE(settings.ColourShapesOff->activeSelf());
        }
    }
}

// Trouble with the save found at start (a damaged file, a lost key file) is
// told once, over the first menu; the mended save starts the next run
// quietly.
TEST(MainMenu, SaveTroubleIsToldOnceAndNotOnTheNextStart) {
    struct Case {
        const char* what;
        std::function<void(const std::string& data)> harm;
        const char* told;
    };
    const Case cases[] = {
        {"a damaged save",
         [](const std::string& data) {
             const std::string save = data + "/pinwheel.db";
             // SQLite's write-ahead log may hold good copies of the pages about to be spoilt and
             // would hide the damage, so it goes first. Removing a file that isn't there is no
             // error.
             std::filesystem::remove(save + "-wal");
             std::filesystem::remove(save + "-shm");
             // Opening for both reading and writing keeps the file's contents and length; writing
             // alone would empty it, which is a different kind of damage.
             std::fstream file(save, std::ios::in | std::ios::out | std::ios::binary);
             ASSERT_TRUE(file);
             // The first 100 bytes are SQLite's database header, so the file can no longer be
             // recognised as a database.
             file.write(std::string(100, 'x').data(), 100);
         },
         "saved game was damaged"},
        {"a lost key file", [](const std::string& data) { ASSERT_TRUE(std::filesystem::remove(data + "/pinwheel.key")); },
         "key file is missing"},
    };
    // Looks the notice up afresh at each call, because every run of the app has its own manager.
    // Call it only while a Menu lives.
    auto notice = [] { return MainMenuManager::Instance->_PoPUpScreens.MainMenu->getComponent<MainMenuHandler>()->SaveNoticeScreen; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pwtest::TempFolder folder;
        const std::string data = folder.file("data");
        {
            // The first run creates the save and its key. The block closes the app before the
            // files are harmed, so nothing is open or written back afterwards.
            Menu m(data);
            m.frames(2);
            EXPECT_FALSE(notice()->activeSelf()) << "a sound save says nothing";
        }
        c.harm(data);
        {
            Menu m(data);
            m.frames(2);
            ASSERT_TRUE(notice()->activeSelf());
            EXPECT_FALSE(MainMenuManager::Instance->_PoPUpScreens.MainMenu->activeSelf());
            EXPECT_THAT(m.handler().SaveNoticeText->text, ::testing::HasSubstr(c.told));
            ASSERT_TRUE(m.press("Close"));
            m.frames(30);
            EXPECT_FALSE(notice()->activeSelf());
            EXPECT_TRUE(MainMenuManager::Instance->_PoPUpScreens.MainMenu->activeSelf()) << "OK leads back to the menu";
        }
        // A third run on the same folder: the second has mended the save, so the menu must come up
        // with no notice.
        Menu m(data);
        m.frames(2);
        EXPECT_FALSE(notice()->activeSelf()) << "the mended save is not told of again";
        EXPECT_TRUE(MainMenuManager::Instance->_PoPUpScreens.MainMenu->activeSelf());
    }
}

TEST(FpsDisplay, ShowsTheSmoothedFrameTimeAndRate) {
    EXPECT_EQ(FpsDisplay::format(1 / 60.f), "16.7 ms (60 fps)");
    EXPECT_EQ(FpsDisplay::format(0.05f), "50.0 ms (20 fps)");
    // A frame time of zero, as before any frame has been measured, must give a rate of 0 and not a
    // division by zero.
    EXPECT_EQ(FpsDisplay::format(0), "0.0 ms (0 fps)");
}

}  // namespace
