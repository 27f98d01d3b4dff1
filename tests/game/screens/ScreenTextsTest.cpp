// Every word the menus show stays inside its own box at every window shape:
// the main menu, each of its pop-ups, the quit prompt and the paintings,
// with the texts their first showing gives them.
#include "engine/object/World.h"
#include "engine/platform/Script.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/DailyEventTimer.h"
#include "game/core/Keys.h"
#include "game/core/Prefs.h"
#include "game/core/SavedState.h"
#include "game/meta/Collectionhandler.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayHandler.h"
#include "game/screens/MainMenuManager.h"

#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

/// The path of an object from its root, for messages.
std::string pathOf(const pw::GameObject& g) {
    // Built from the leaf upwards: each parent's name goes in front, so a Label under Settings
    // under Canvas reads "Canvas/Settings/Label".
    std::string path = g.name();
    for (const pw::Transform* t = g.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

/// The shown texts wider (or, wrapped, taller) than their boxes, with by how much.
std::vector<std::string> overflowingTexts(const pw::World& world) {
    std::vector<std::string> out;
    for (const pw::ui::Text* text : world.findObjectsOfType<pw::ui::Text>()) {
        if (!text->enabled() || text->text.empty()) continue;
        const auto* rect = text->gameObject().getComponent<pw::ui::RectTransform>();
        const glm::vec2 box = rect->size(), need = text->preferredSize();
        // A wrapped text breaks its lines to fit the width, so only its height can run over; an
        // unwrapped one is checked for width alone. A wrapped text needing 55 units in a box 40
        // high is over by 15.
        const float over = text->wrap ? need.y - box.y : need.x - box.x;
        // Up to half a unit is let pass as rounding.
        if (over > 0.5f) out.push_back(pathOf(text->gameObject()) + " \"" + text->text + "\" by " + std::to_string(over));
    }
    return out;
}

// One screen to measure: the scene the app starts in and the step that brings the screen up from
// there.
struct ScreenCase {
    const char* name;
    const char* scene;
    std::function<void(pw::World&)> open;  // brings the screen up from the scene's first frames
};

bool press(const char* name) {
    return pw::AutomationHooks::current().pressButton(name);
}

// Shows a pop-up without going through its button. The menu scene must be running, since the
// screens are reached through MainMenuManager's instance; the member pointer picks which one.
void showPopUp(pw::World&, pw::Handle<pw::GameObject> MainMenuManager::PoPUpScreens::*screen) {
    MainMenuManager::PoPUpScreens& s = MainMenuManager::Instance->_PoPUpScreens;
    s.MainMenu->setActive(false);
    (s.*screen)->setActive(true);
}

// A failed ASSERT_TRUE in an opener leaves only that lambda: the failure is recorded, and the test
// still measures whatever is on screen.
const ScreenCase kScreens[] = {
    {"main menu", "MainMenuScene", [](pw::World&) {}},
    {"settings", "MainMenuScene", [](pw::World&) { ASSERT_TRUE(press("Settings")); }},
    {"shop", "MainMenuScene", [](pw::World&) { ASSERT_TRUE(press("Store")); }},
    {"gift", "MainMenuScene", [](pw::World& w) { showPopUp(w, &MainMenuManager::PoPUpScreens::GiftCollectionScreen); }},
    {"offline notice", "MainMenuScene",
     [](pw::World& w) {
         w.find("Canvas/MainMenu")->setActive(false);
         // World::find passes over hidden objects, so the notice is reached through its parent's
         // transform instead.
         w.find("/Canvas")->transform().find("InternectCheckingScreen")->gameObject().setActive(true);
     }},
    {"gift clock notice", "MainMenuScene",
     [](pw::World& w) {
         w.find("Canvas/MainMenu")->setActive(false);
         DailyEventTimer& timer = *DailyEventTimer::Instance;
         timer.clockNoticeText->setText(DailyEventTimer::kClockUnreadable);  // the longer of its two
         timer.clockNotice->setActive(true);
     }},
    {"quit prompt", "MainMenuScene", [](pw::World& w) { w.input().key(pw::Key::Back); }},
    {"paintings", "Collectionscene", [](pw::World&) {}},
    {"paintings, one collected", "Collectionscene",
     [](pw::World& w) {
         // Saved before the click, so that the handler finds painting 1 already collected.
         SavedState::set(Keys::Frame(1), 1);
         w.findObjectsOfType<Collectionhandler>().front()->OnClickEvent(1);
     }},
    {"level play", "GamePlayScene", [](pw::World&) {}},
    {"level play, four-digit level numbers", "GamePlayScene",
     [](pw::World&) {
         // The scene has already started on another level, so NormalMode is run again after the
         // number is stored.
         Prefs::setPlayedLevel(1234);
         GamePlayHandler::Instance->NormalMode();
     }},
    {"endless", "InfiniteMode", [](pw::World&) {}},
    {"revive", "GamePlayScene", [](pw::World&) { GameManager::Instance->_GameScreens.Revive->setActive(true); }},
    {"level failed", "GamePlayScene",
     [](pw::World&) { GameManager::Instance->_GameScreens.Levelfailed->setActive(true); }},
    {"level complete", "GamePlayScene",
     [](pw::World&) { GameManager::Instance->_GameScreens.LevelSuccess->setActive(true); }},
    {"reward", "GamePlayScene", [](pw::World&) { GameManager::Instance->_GameScreens.Reward->setActive(true); }},
};

class ScreenTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenTexts, StayInsideTheirBoxesOnEveryScreen) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        // A new folder and app for each screen keep what one case saves, such as level 1234, out
        // of the next. The folder is declared first, so it is removed only after the app has
        // closed.
        pwtest::TempFolder folder;
        std::unique_ptr<pw::App> app = pwtest::openApp(screen.scene, folder.file("data"), true, GetParam());
        pw::World& world = app->world();
        for (int i = 0; i < 2; ++i) world.runFrame(1 / 60.f);
        screen.open(world);
        // 90 frames are 1.5 s, time for opening animations to end before anything is measured.
        for (int i = 0; i < 90; ++i) world.runFrame(1 / 60.f);
        // ADD_FAILURE does not stop the test, so one run lists every text that is too big on every
        // screen.
        for (const std::string& text : overflowingTexts(world)) ADD_FAILURE() << text << " units too big";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenTexts, ::testing::Values("720x1280", "960x1280", "1280x720", "390x844"),
                         [](const auto& info) {
                             // Test names take only letters, digits and underscores, and must
                             // differ: "720x1280" becomes "Window720", so two sizes of the same
                             // width would clash.
                             std::string n = info.param;
                             return "Window" + n.substr(0, n.find('x'));
                         });

}  // namespace
