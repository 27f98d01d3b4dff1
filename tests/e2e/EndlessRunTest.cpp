// Endless runs of the real game, headless, played as a player would: the bot
// scores a few points, then taps come too fast and a pin strikes a stuck
// one. The revive counts down and a watched video brings play back; the
// next failure shows the failed card with the run's score and the best;
// "Retry" starts afresh, where the offer runs out, or is closed, on its way
// to the same card; "Home" goes to the main menu.
#include "support/PlayThrough.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bot/EndlessBot.h"
#include "game/core/CoreFixtures.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/core/SavedState.h"
#include "game/play/InfiniteLevelScoreHandler.h"
#include "game/play/InfiniteWheelHandler.h"
#include "game/scenes/InfiniteModeScene.h"
#include "game/screens/LevelfailedHandler.h"
#include "game/screens/ReviveHandler.h"

#include <gtest/gtest.h>

namespace {

struct EndlessRun : pwtest::AppSteps<EndlessRun> {
    std::unique_ptr<pw::App> app;
    std::unique_ptr<EndlessBot> bot;
    bool botPlays = false;
    pw::ObjectId scene{};

    explicit EndlessRun(const std::string& dataDir)
        : app(pwtest::openApp(kInfiniteModeSceneName, dataDir, true)), bot(std::make_unique<EndlessBot>(world())) {}
    pw::World& world() { return app->world(); }
    InfiniteWheelHandler& wheel() { return *InfiniteWheelHandler::Instance; }
    int score() { return InfiniteLevelScoreHandler::_instance->Score; }
    bool shown(const pw::Handle<pw::GameObject>& screen) { return screen && screen->activeInHierarchy(); }
    bool reviveShown() { return InfiniteWheelHandler::Instance && shown(wheel().Revive); }
    bool failedShown() { return InfiniteWheelHandler::Instance && shown(wheel().LevelFailed); }
    ReviveHandler& revive() { return *wheel().Revive->getComponent<ReviveHandler>(); }
    LevelfailedHandler& failed() { return *wheel().LevelFailed->getComponent<LevelfailedHandler>(); }

    void frame() {
        if (InfiniteWheelHandler::Instance && InfiniteWheelHandler::Instance->id() != scene) {
            scene = InfiniteWheelHandler::Instance->id();
            bot->sceneChanged();
        }
        if (botPlays) bot->beforeFrame();
        world().runFrame(1 / 60.f);
        if (botPlays) bot->afterFrame();
    }

    /// A fresh run (after a load) waits for its first pin.
    bool waitForRun() {
        return runUntil([&] { return InfiniteWheelHandler::Instance && wheel().waitingPin(); }, 3);
    }
    /// Taps low on the screen every other frame, as fast as a finger goes,
    /// until a pin strikes a stuck one and a pop-up follows; returns in the
    /// frame that shows it.
    bool mashUntilAPopUp() {
        const glm::vec2 at{world().input().screenSize().x * 0.3f, world().input().screenSize().y * 0.15f};
        auto popUp = [&] { return reviveShown() || failedShown(); };
        for (int i = 0; i < 60 * 20 && !popUp(); ++i) {
            world().input().press(at);
            frame();
            world().input().release(at);
            if (!popUp()) frame();
        }
        return popUp();
    }
};

TEST(EndlessRunScreens, ReviveWithAVideoThenTheFailedCardRetryTimeoutCloseAndHome) {
    coretest::TempFolder folder;
    EndlessRun run(folder.file("data"));
    SavedState::set(Keys::InfiniteModeHighScore, 50);
    run.world().loadSceneNow(kInfiniteModeSceneName);
    ASSERT_TRUE(run.waitForRun());

    // The bot scores a few points first, so the card has a score to show.
    run.botPlays = true;
    ASSERT_TRUE(run.runUntil([&] { return run.score() >= 3 || run.reviveShown(); }, 120));
    run.botPlays = false;
    ASSERT_FALSE(run.reviveShown()) << "the bot failed before scoring 3";
    ASSERT_TRUE(run.runUntil([&] { return run.wheel().waitingPin() != nullptr; }, 2));

    // Too fast: the revive is offered, counting down from 5 s.
    ASSERT_TRUE(run.mashUntilAPopUp());
    ASSERT_TRUE(run.reviveShown()) << "the first failure offers the revive";
    EXPECT_FALSE(run.wheel().enabled()) << "the wheel stands still";
    EXPECT_EQ(run.revive().TimerText->text, "5 SEC");
    run.seconds(0.5f);
    EXPECT_EQ(run.revive().TimerText->text, "4 SEC");
    EXPECT_NEAR(run.revive().Slider->value(), 4.5f, 0.05f);

    // A watched video: play goes on with a new pin at the launch point.
    const int scoreAtRevive = run.score();
    ASSERT_TRUE(run.tap("WatchVideo"));
    ASSERT_TRUE(run.runUntil([&] { return !run.reviveShown(); }, 3)) << "the video revives";
    EXPECT_TRUE(run.wheel().enabled());
    EXPECT_TRUE(run.wheel().HasReviveUsed);
    ASSERT_TRUE(run.runUntil([&] { return run.wheel().waitingPin() != nullptr; }, 1));
    EXPECT_EQ(run.wheel().PinHolder->transform().childCount(), 1) << "one pin waits";
    EXPECT_EQ(run.score(), scoreAtRevive) << "the run goes on with its score";

    // The next failure ends the run: the card shows its score and the best.
    ASSERT_TRUE(run.mashUntilAPopUp());
    ASSERT_TRUE(run.runUntil([&] { return run.failedShown(); }, 1)) << "no second revive";
    EXPECT_FALSE(run.reviveShown());
    EXPECT_EQ(SavedState::get(Keys::GameOver), 2);
    const int runScore = run.score();
    EXPECT_GE(runScore, 3);
    run.seconds(0.5f);
    EXPECT_EQ(run.failed().Score->text, std::to_string(runScore));
    EXPECT_EQ(run.failed().Best->text, "50");

    // "Retry": a fresh run; this time the offer runs out.
    pw::Handle<InfiniteWheelHandler> before(&run.wheel());
    ASSERT_TRUE(run.tap("Retry"));
    ASSERT_TRUE(run.runUntil([&] { return !before; }, 2)) << "the scene reloads";
    ASSERT_TRUE(run.waitForRun());
    EXPECT_EQ(run.score(), 0);
    EXPECT_FALSE(run.wheel().HasReviveUsed) << "a new run has its revive again";
    EXPECT_EQ(SavedState::get(Keys::FullScreenAdsCount), 1);
    ASSERT_TRUE(run.mashUntilAPopUp());
    ASSERT_TRUE(run.reviveShown());
    run.seconds(4.5f);
    EXPECT_TRUE(run.reviveShown()) << "still counting";
    ASSERT_TRUE(run.runUntil([&] { return run.failedShown(); }, 1.5f)) << "the countdown ran out";
    run.seconds(0.5f);
    EXPECT_FALSE(run.reviveShown());
    EXPECT_EQ(run.failed().Score->text, std::to_string(run.score()));
    EXPECT_EQ(run.failed().Best->text, "50");

    // "Retry" again; the offer is closed; then "Home".
    before = pw::Handle<InfiniteWheelHandler>(&run.wheel());
    ASSERT_TRUE(run.tap("Retry"));
    ASSERT_TRUE(run.runUntil([&] { return !before; }, 2));
    ASSERT_TRUE(run.waitForRun());
    ASSERT_TRUE(run.mashUntilAPopUp());
    ASSERT_TRUE(run.reviveShown());
    run.seconds(0.5f);
    ASSERT_TRUE(run.tap("Close"));
    ASSERT_TRUE(run.runUntil([&] { return run.failedShown(); }, 1)) << "closed: the failed card";
    run.seconds(0.5f);
    ASSERT_TRUE(run.tap("Home"));
    ASSERT_TRUE(run.runUntil([&] { return run.world().activeSceneName() == kMainMenuSceneName; }, 2));
}

}  // namespace
