/*
 * Fills the failed card each time it is shown and turns a single button press into a single scene
 * change. OnSelectedEvent picks a follow-up by the button's name, and closeScreenThen runs it once
 * the closing animation has had its time. Each of those follow-ups ends by loading a scene, so
 * what must be kept is written to SavedState before that load.
 */
#include "game/screens/LevelfailedHandler.h"

#include "engine/render/Assets.h"
#include "engine/ui/Image.h"
#include "game/bridge/ExternalInterfaceHandler.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/LevelProgress.h"
#include "game/core/SavedState.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayHandler.h"
#include "game/play/InfiniteLevelScoreHandler.h"
#include "game/screens/ItweenTransistion.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/SceneLoads.h"

#include <string>

using pw::World;

bool LevelfailedHandler::endless() { return World::current().activeSceneName() == "InfiniteMode"; }

void LevelfailedHandler::onEnable() {
    leaving_ = false;
    if (endless()) {
        if (InfiniteLevelScoreHandler* score = InfiniteLevelScoreHandler::_instance.get(); score && Score)
            Score->setText(std::to_string(score->Score));
        if (Best) Best->setText(std::to_string(SavedState::get(Keys::InfiniteModeHighScore)));
        // Endless mode has no level to skip.
        if (SkipLevelButton) SkipLevelButton->setActive(false);
        // Returning here leaves the level mode's hearts and revive flag as they were.
        return;
    }
    if (GamePlayHandler* hud = GamePlayHandler::Instance.get()) hud->PlayerHearts = 0;
    if (GameManager* gm = GameManager::Instance.get()) gm->HasReviveUsed = false;
}

// The texts and the picture are set before the card is activated, so it is right from its first
// frame. Activating it runs onEnable, which in level mode leaves these elements alone.
void LevelfailedHandler::ShowUnplayable(const std::string& title, const std::string& reason) {
    if (TitleText) TitleText->setText(title);
    if (ReasonText) ReasonText->setText(reason);
    // The empty heart would say the hearts ran out: a plain wheel instead.
    if (auto* picture = Heart ? Heart->getComponent<pw::ui::Image>() : nullptr) {
        picture->texture = pw::Assets::texture("UI/Icons/Wheel");
        picture->setColor(screenkit::kInkSoft);
    }
    gameObject().setActive(true);
}

void LevelfailedHandler::OnSelectedEvent(pw::GameObject& Item) {
    // One press changes the screen; more while it closes are ignored.
    if (leaving_) return;
    const std::string& name = Item.name();
    // Stays null for an unknown name, and for "SkipLevel" in endless mode; such a press returns
    // before `leaving_` is set, so the other buttons still work.
    void (LevelfailedHandler::*followUp)() = nullptr;
    if (name == "Retry")
        followUp = &LevelfailedHandler::RetryEvent;
    else if (name == "Home")
        followUp = &LevelfailedHandler::HomeEvent;
    else if (name == "SkipLevel" && !endless())
        followUp = &LevelfailedHandler::SkipLevelEvent;
    if (!followUp) return;
    // Set before the delay begins, because each call of closeScreenThen schedules a follow-up of
    // its own. onEnable clears it for the next showing.
    leaving_ = true;
    closeScreenThen(*this, gameObject(), followUp);
}

void LevelfailedHandler::RetryEvent() {
    const int retries = SavedState::get(Keys::FullScreenAdsCount);
    // From a count of 0, two retries raise it to 1 and 2; the third finds 2, sets it back to 0 and
    // asks for the advertisement.
    if (retries >= 2) {
        SavedState::set(Keys::FullScreenAdsCount, 0);
        ExternalInterfaceHandler::Instance().SendRequest(eEXTERNAL_REQ_TYPE::Show_FullScreen_Ads, "");
    } else {
        SavedState::set(Keys::FullScreenAdsCount, retries + 1);
    }
    SavedState::flush();
    reloadActiveScene(World::current());
}

void LevelfailedHandler::HomeEvent() {
    SavedState::set(Keys::SkipLevel(GameLevelState::currentLevel), 0);
    loadMainMenu(World::current());
}

void LevelfailedHandler::SkipLevelEvent() {
    {
        // The level passed over and its skip offer are saved together or not at all.
        SavedState::Together together;
        LevelProgress::AdvanceProgress();
        SavedState::set(Keys::SkipLevel(GameLevelState::currentLevel), 0);
    }
    // The block above has ended `together`, so both writes are grouped and finished before the
    // scene goes.
    reloadActiveScene(World::current());
}

void LevelfailedHandler::SkipEvent() {
    if (SkipLevelButton) SkipLevelButton->setActive(false);
    if (TryAgainText) {
        TryAgainText->gameObject().setActive(true);
        TryAgainText->setText("Try Again !");
    }
}
