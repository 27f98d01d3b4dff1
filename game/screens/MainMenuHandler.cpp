/*
 * Shows the saved balances and the wheel preview on the main menu, and maps button names to
 * actions. Refresh reads the save again each time the screen is enabled, so changes made elsewhere
 * appear on return. Level mode, the shop and the settings play the closing animation first and act
 * in a follow-up; endless mode and the collection load at once. Pop-ups take the menu's place
 * through switchTo.
 */
#include "game/screens/MainMenuHandler.h"

#include "engine/net/Reachability.h"
#include "engine/platform/base/Input.h"
#include "engine/store/SaveNotices.h"
#include "engine/time/Random.h"
#include "game/bridge/ExternalInterfaceHandler.h"
#include "game/core/DataManager.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/Prefs.h"
#include "game/core/SavedState.h"
#include "game/screens/ScreenKit.h"
#include "game/meta/DailyEventTimer.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/InfiniteModeScene.h"
#include "game/screens/ItweenTransistion.h"
#include "game/screens/MainMenuManager.h"
#include "game/core/Names.h"

#include <string>
#include <vector>

using pw::GameObject;
using pw::World;

namespace {

void show(const pw::Handle<GameObject>& object, bool on) {
    if (GameObject* g = object.get()) g->setActive(on);
}

// Null when the scene has no manager, so callers test it. The pointer leads into the manager
// itself and must not be kept beyond its life.
MainMenuManager::PoPUpScreens* screens() {
    MainMenuManager* manager = MainMenuManager::Instance.get();
    return manager ? &manager->_PoPUpScreens : nullptr;
}

/// Hides the main menu and shows `screen` in its place.
void switchTo(const pw::Handle<GameObject>& screen) {
    // Without a manager the menu is not hidden, but the requested screen is still shown.
    if (MainMenuManager::PoPUpScreens* s = screens()) show(s->MainMenu, false);
    show(screen, true);
}

}  // namespace

void MainMenuHandler::start() {
    Prefs::OnInitialize();
    const std::vector<std::string> notices = pw::takeSaveNotices();
    if (notices.empty()) return;
    std::string text;
    // Puts the line break before every notice but the first, so two notices give two lines with no
    // empty one.
    for (const std::string& notice : notices) text += (text.empty() ? "" : "\n") + notice;
    if (pw::ui::Text* t = SaveNoticeText.get()) t->setText(text);
    switchTo(SaveNoticeScreen);
}

void MainMenuHandler::onEnable() {
    Refresh();
}

void MainMenuHandler::onDisable() {
    // Both are switched off whichever was showing; Refresh turns the right one on when the menu is
    // enabled again.
    show(Wheel3d, false);
    show(SkullWheel3d, false);
}

void MainMenuHandler::Refresh() {
    screenkit::setNumber(CoinsText, SavedState::get(Keys::TotalCoins));
    screenkit::setNumber(DiamondsText, SavedState::get(Keys::TotalDiamonds));
    screenkit::setNumber(lastSelectedLevelText, SavedState::get(Keys::LastSelectedLevel));
    const int wheel = SavedState::get(Keys::CurrentSelectedWheelNumber);
    // The two tests exclude each other, so one preview shows at a time: look 16 is still the plain
    // wheel, look 17 the skull.
    show(Wheel3d, wheel <= 16);
    show(SkullWheel3d, wheel > 16);
    if (DataManager* dm = DataManager::Instance.get()) dm->AssignWheelTextures(wheel);
    bool waiting = false;
    // A reward waits when Frame(n) is 1 while FrameCollected(n) is still 0. One is enough for the
    // marker, so the loop stops at the first found.
    for (int n = 1; n <= 6 && !waiting; ++n)
        waiting = SavedState::get(Keys::FrameCollected(n)) == 0 && SavedState::get(Keys::Frame(n)) == 1;
    show(CollectionIndicator, waiting);
}

void MainMenuHandler::update() {
    if (World::current().input().keyPressed(pw::Key::Back))
        ExternalInterfaceHandler::Instance().SendRequest(eEXTERNAL_REQ_TYPE::ApplicationQuit, "");
}

void MainMenuHandler::OnSelectedEvent(GameObject& Item) {
    const std::string& name = Item.name();
    World& world = World::current();
    if (name == "Playevent") {
        closeScreenThen(*this, gameObject(), &MainMenuHandler::PlayEvent);
    } else if (name == "LevelNumberIndicator") {
        closeScreenThen(*this, gameObject(), &MainMenuHandler::GoToGameplay);
    } else if (name == "InfiniteModeButton") {
        // The scene is looked up before loading, so an unregistered one opens the notice instead.
        if (world.hasScene(kInfiniteModeSceneName))
            world.loadScene(kInfiniteModeSceneName);
        else
            ShowComingSoon("ENDLESS");
    } else if (name == "Store") {
        closeScreenThen(*this, gameObject(), &MainMenuHandler::StoreEvent);
    } else if (name == "Settings") {
        closeScreenThen(*this, gameObject(), &MainMenuHandler::SettingsEvent);
    } else if (name == "VideoButton") {
        VideoButtonEvent();
    } else if (name == "DailyGift") {
        // The gift asks the server for the time; without a network the notice says so.
        if (!pw::networkReachable())
            switchTo(InternectCheckingScreen);
        else if (DailyEventTimer* timer = DailyEventTimer::Instance.get())
            startSequence(timer->CheckServerTime(true));
    } else if (name == "Collection") {
        if (world.hasScene(kCollectionSceneName))
            world.loadScene(kCollectionSceneName);
        else
            ShowComingSoon("COLLECTION");
    }
    // "HighScore" and any other name: nothing.
}

// Leaves currentLevel as it is, unlike GoToGameplay, which chooses the level first.
void MainMenuHandler::PlayEvent() {
    World::current().loadScene(kGamePlaySceneName);
}

void MainMenuHandler::GoToGameplay() {
    // Must come before the comparison below: -1 is less than TOTALLEVELS and would otherwise
    // become the current level.
    if (GameLevelState::unlockedLevel == -1) GameLevelState::unlockedLevel = 1;
    // Below the last level, the unlocked level is the one played. Once unlockedLevel reaches
    // TOTALLEVELS, each press draws a random level instead.
    if (GameLevelState::unlockedLevel < GameLevelState::TOTALLEVELS)
        GameLevelState::currentLevel = GameLevelState::unlockedLevel;
    else
        GameLevelState::currentLevel = pw::Random::range(1, GameLevelState::TOTALLEVELS);
    World::current().loadScene(kGamePlaySceneName);
}

void MainMenuHandler::StoreEvent() {
    if (MainMenuManager::PoPUpScreens* s = screens()) switchTo(s->Store);
}

void MainMenuHandler::SettingsEvent() {
    if (MainMenuManager::PoPUpScreens* s = screens()) switchTo(s->Settings);
}

void MainMenuHandler::VideoButtonEvent() {
    const int coins = SavedState::get(Keys::TotalCoins) + kVideoCoins;
    SavedState::set(Keys::TotalCoins, coins);
    // The menu stays enabled during this, so Refresh does not run and the counter has to be
    // updated here.
    screenkit::setNumber(CoinsText, coins);
}

void MainMenuHandler::ShowComingSoon(const std::string& title) {
    if (pw::ui::Text* t = ComingSoonTitle.get()) t->setText(title);
    switchTo(ComingSoonScreen);
}
