/*
 * Keeps the score of an endless run and turns it into wheel stages. Each award passes through
 * Addscore, which updates the total and the saved best before it looks at the stage threshold. The
 * wheel is reached through its static Instance, and without one the points still count.
 */
#include "game/play/InfiniteLevelScoreHandler.h"

#include "engine/platform/base/Log.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/core/SavedState.h"
#include "game/play/InfiniteWheelHandler.h"
#include "game/play/PartLooks.h"

#include <nlohmann/json.hpp>

#include <string>

void InfiniteLevelScoreHandler::awake() {
    _instance = pw::Handle<InfiniteLevelScoreHandler>(this);
    const bool skull = PartLooks::skullLookSelected();
    if (NormalWheel) NormalWheel->setActive(!skull);
    if (SkullWheel) SkullWheel->setActive(skull);
    if (TutorialText) TutorialText->setActive(SavedState::get(Keys::FirstTimeTutorialInfiniteMode) == 0);
}

void InfiniteLevelScoreHandler::onEnable() {
    Score = 0;
    if (_BestScoreText) _BestScoreText->setText(std::to_string(SavedState::get(Keys::InfiniteModeHighScore)));
}

void InfiniteLevelScoreHandler::Addscore(int _TempScore) {
    Score += _TempScore;
    if (_ScoreText) _ScoreText->setText(std::to_string(Score));
    UpdateHighScore(Score);
    InfiniteWheelHandler* wheel = InfiniteWheelHandler::Instance.get();
    // At most one stage per call. From 4 points an award of 12 gives 16, which passes 5 and moves
    // the threshold to 15; the next stage waits for the next award.
    if (wheel && Score >= NextScoretoChangeLevel && wheel->CurrentLevel < kLastStage) {
        NextScoretoChangeLevel += 10;
        ++wheel->CurrentLevel;
        // Comes after the stage is raised, because the wheel reads its new speed from
        // CurrentLevel.
        wheel->UpdateWheelProperties();
    }
}

void InfiniteLevelScoreHandler::UpdateHighScore(int _Score) {
    // Written only when beaten, so an equal score leaves the save alone.
    if (SavedState::get(Keys::InfiniteModeHighScore) < _Score) SavedState::set(Keys::InfiniteModeHighScore, _Score);
    if (_BestScoreText) _BestScoreText->setText(std::to_string(SavedState::get(Keys::InfiniteModeHighScore)));
}

void InfiniteLevelScoreHandler::OnSelectedEvent(pw::GameObject& Item) {
    if (Item.name() != "Back") return;
    pw::World& world = pw::World::current();
    if (world.hasScene(kMainMenuSceneName))
        world.loadScene(kMainMenuSceneName);
    else
        pw::log::error("the main menu cannot be shown: no scene \"MainMenuScene\" is registered");
}

void InfiniteLevelScoreHandler::describe(nlohmann::json& out) const {
    out["Score"] = Score;
    out["NextScoretoChangeLevel"] = NextScoretoChangeLevel;
}
