// One run of the real game, headless, played as a player would from a fresh
// install: level 1 won, its treasure box and reward, the next level; a revive
// taken with a video; retries with their advertisement; a skipped level; and
// home to the main menu.
#include "support/PlayThrough.h"

#include "engine/ui/Text.h"
#include "game/core/CoreFixtures.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/TreasureBoxAnimator.h"

#include <algorithm>

namespace {

int requests(const coretest::LogCapture& log, const std::string& request) {
    return int(std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
        return line.find(".....Editor Mode...." + request) != std::string::npos;
    }));
}

}  // namespace

TEST(AfterTheAttempt, AFreshGamePlayedThroughEveryScreen) {
    coretest::TempFolder folder;
    coretest::LogCapture log;
    pwtest::PlayThrough run(folder.file("data"), true);
    run.startAt(1);
    const int diamonds = SavedState::get(Keys::TotalDiamonds);

    // Level 1, cleared by the bot; the box opens and gives a diamond.
    run.botPlays = true;
    ASSERT_TRUE(run.runUntil([&] { return run.shown(run.screens().Reward); }, 120)) << "level 1 won, box opened";
    run.botPlays = false;
    pw::GameObject* box = run.world().find("TreasureBox(Clone)");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->getComponent<TreasureBoxAnimator>()->Reward);
    EXPECT_EQ(box->getComponent<TreasureBoxAnimator>()->Reward->name(), "DiamondItem(Clone)");
    pw::GameObject* line = run.world().find("Reward/Ribbon/RewardText");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getComponent<pw::ui::Text>()->text, "You got a Diamond!");
    ASSERT_TRUE(run.runUntil([&] { return run.shown(run.screens().LevelSuccess); }, 5));
    EXPECT_EQ(SavedState::get(Keys::TotalDiamonds), diamonds + 1);
    run.seconds(0.5f);
    ASSERT_TRUE(run.tap("NextLevel"));
    EXPECT_EQ(requests(log, "Show_FullScreen_Ads"), 1);
    ASSERT_TRUE(run.waitForNewAttempt());
    EXPECT_EQ(GameLevelState::currentLevel, 2);

    // Level 2: half the parts pinned, then three misses: the revive is offered.
    const int parts = int(WheelController::Instance->_Parts.size());
    ASSERT_TRUE(run.landUntilPinned(parts / 2));
    ASSERT_TRUE(run.missUntilTheAttemptEnds());
    ASSERT_TRUE(run.shown(run.screens().Revive));
    run.seconds(1);
    ASSERT_TRUE(run.tap("WatchVideo"));
    EXPECT_EQ(requests(log, "Show_Video_Ads 1"), 1);
    run.seconds(0.3f);
    EXPECT_FALSE(run.shown(run.screens().Revive));
    ASSERT_NE(Levelhandler::_Instance->waitingPin(), nullptr) << "play resumes with a new pin";
    EXPECT_TRUE(WheelController::Instance->enabled());
    ASSERT_TRUE(run.miss());
    ASSERT_TRUE(run.runUntil([&] { return run.shown(run.screens().Levelfailed); }, 1)) << "no second revive";

    // Three retries: the third asks for an interstitial.
    std::vector<int> counts;
    for (int retry = 0; retry < 3; ++retry) {
        if (retry > 0) {
            ASSERT_TRUE(run.reachFailedScreen());
        }
        run.seconds(0.5f);
        ASSERT_TRUE(run.tap("Retry"));
        ASSERT_TRUE(run.waitForNewAttempt());
        EXPECT_EQ(GameLevelState::currentLevel, 2);
        counts.push_back(SavedState::get(Keys::FullScreenAdsCount));
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(requests(log, "Show_FullScreen_Ads"), 2);

    // Skipped: level 3.
    ASSERT_TRUE(run.reachFailedScreen());
    run.seconds(0.5f);
    ASSERT_TRUE(run.tap("SkipLevel"));
    ASSERT_TRUE(run.waitForNewAttempt());
    EXPECT_EQ(GameLevelState::currentLevel, 3);

    // Home.
    ASSERT_TRUE(run.reachFailedScreen());
    run.seconds(0.5f);
    ASSERT_TRUE(run.tap("Home"));
    run.seconds(0.5f);
    if (run.world().hasScene("MainMenuScene"))
        EXPECT_EQ(run.world().activeSceneName(), "MainMenuScene");
    else
        EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) {
            return l.find("no scene \"MainMenuScene\"") != std::string::npos;
        })) << "the way home is taken, though no main menu is built";
}
