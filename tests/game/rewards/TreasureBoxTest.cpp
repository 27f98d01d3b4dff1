// The treasure box of a won level: the reward cycle, the box's spin and
// settling, the diamond's flight to its counter and the painting part.
#include "game/play/PlayFixture.h"

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/LevelSuccessHandler.h"
#include "game/meta/PaintRewardhandler.h"
#include "game/meta/TreasureBoxAnimator.h"
#include "game/meta/TreasureItemHandler.h"
#include "game/screens/CameraZoom.h"

#include <algorithm>

using namespace playtest;

namespace {

/// A level of one wheel that a single landing clears.
LevelData oneLandingLevel() {
    // The five pins placed before play leave one landing to make, so the first pin thrown wins the
    // level.
    WheelProprties w = ordinaryWheel(1);
    w.PrePinsCount = 5;
    return levelOf({w});
}

/// Wins a one-landing level and runs until the box has given its reward.
pw::GameObject* winAndOpen(PlayScene& play) {
    // The draw reads the saved reward cycle, so a test that wants a particular reward sets
    // Keys::ProbabilityOfItems before calling this. The checks here are EXPECT because ASSERT
    // returns without a value and cannot stand in a function that returns a pointer.
    play.start(oneLandingLevel());
    EXPECT_TRUE(play.ready());
    play.hit(play.freePart());
    pw::GameObject* item = nullptr;
    // The result is ignored on purpose: if six seconds pass without a reward, item is still null,
    // and callers must assert on that. The box is looked up afresh at each check because it does
    // not exist until the level is won.
    play.runUntil(
        [&] {
            pw::GameObject* box = play.world.find("TreasureBox(Clone)");
            auto* opener = box ? box->getComponent<TreasureBoxAnimator>() : nullptr;
            item = opener && opener->Reward ? opener->Reward.get() : nullptr;
            return item != nullptr;
        },
        6);
    return item;
}

}  // namespace

TEST(TreasureBox, TheRewardCycleGivesFourDiamondsThenAPaintingPart) {
    PlayScene play;
    // Each row gives the saved cycle and the Frame(6) entry before a draw, then the reward and the
    // cycle saved after it. Cycle 3 gives a diamond and moves to 4; cycle 4 gives the painting
    // part and wraps to 0. With Frame(6) at 1 the last step gives a diamond instead, yet still
    // wraps.
    const struct {
        int cycle;
        int frame6;
        int reward;  // 0 the painting part, 1 the diamond
        int next;
    } cases[] = {{0, 0, 1, 1}, {3, 0, 1, 4}, {4, 0, 0, 0}, {4, 1, 1, 0}, {2, 1, 1, 3}};
    for (const auto& c : cases) {
        // Cycle and frame entry share one number in the trace: 41 is cycle 4 with Frame(6) at 1.
        SCOPED_TRACE(c.cycle * 10 + c.frame6);
        SavedState::set(Keys::ProbabilityOfItems, c.cycle);
        SavedState::set(Keys::Frame(6), c.frame6);
        EXPECT_EQ(TreasureBoxAnimator::DrawReward(), c.reward);
        EXPECT_EQ(SavedState::get(Keys::ProbabilityOfItems), c.next);
    }
}

TEST(TreasureBox, TheBoxSpinsUpRisesThenSettlesFacingTheCameraAndOpens) {
    PlayScene play;
    play.start(oneLandingLevel());
    ASSERT_TRUE(play.ready());
    play.hit(play.freePart());
    pw::Handle<pw::GameObject> box(play.world.find("TreasureBox(Clone)"));
    ASSERT_TRUE(box);
    auto* opener = box->getComponent<TreasureBoxAnimator>();
    ASSERT_FALSE(opener->enabled()) << "waits for the camera";
    // The rotation before the spin is the reference for both the spinning and the settled checks
    // below.
    const glm::quat upright = box->transform().rotation();
    ASSERT_TRUE(play.runUntil([&] { return opener->enabled(); }, 4));
    // Taken only once the opener is enabled, so the rise is measured from where the animation
    // begins.
    const glm::vec3 start = box->transform().position();
    play.seconds(0.6f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its absolute value is used because q and -q are the same rotation. A gap of 1e-3 means the
    // box has turned more than about 5 degrees.
    EXPECT_GT(1 - std::abs(glm::dot(box->transform().rotation(), upright)), 1e-3f) << "spinning";
    EXPECT_GT(box->transform().position().z, start.z + 0.4f) << "rising up the screen";
    // ReverseTimer marks the top of the rise: by then the box must be 1.1 up and back within about
    // half a degree of its first rotation. The reward appears only after this, once the box has
    // come down.
    ASSERT_TRUE(play.runUntil([&] { return opener->ReverseTimer; }, 1));
    EXPECT_NEAR(box->transform().position().z - start.z, 1.1f, 0.05f);
    EXPECT_NEAR(std::abs(glm::dot(box->transform().rotation(), upright)), 1.f, 1e-5f) << "facing the camera";
    ASSERT_TRUE(play.runUntil([&] { return bool(opener->Reward); }, 1));
    EXPECT_NEAR(box->transform().localPosition().y, 0.3f, 0.05f) << "settled";
    auto* animator = box->getComponent<pw::Animator>();
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->currentTrigger(), "TreasureOpen");
}

TEST(TreasureBox, ADiamondFliesToItsCounterIsCountedOnceAndTheLevelCompleteScreenFollows) {
    PlayScene play;
    SavedState::set(Keys::TotalDiamonds, 6);
    // A handle, not a bare pointer, because the item is destroyed during this test and the handle
    // must then read as empty.
    pw::Handle<pw::GameObject> item(winAndOpen(play));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name(), "DiamondItem(Clone)");
    EXPECT_EQ(SavedState::get(Keys::ProbabilityOfItems), 1);
    GameManager::GameScreens& screens = play.registry()._GameScreens;
    ASSERT_TRUE(play.runUntil([&] { return screens.Reward->activeSelf(); }, 1));
    EXPECT_FALSE(play.world.find("TreasureBox(Clone)/Closed")) << "the box is hidden";
    auto* handler = item->getComponent<TreasureItemHandler>();
    int fireworks = 0;
    // The highest number of fireworks seen at one time is kept, so the check does not depend on
    // how many remain at the moment the diamond sets off.
    ASSERT_TRUE(play.runUntil(
        [&] {
            int now = 0;
            for (pw::GameObject* root : play.world.rootObjects()) now += root->name() == "FireWork(Clone)";
            fireworks = std::max(fireworks, now);
            return handler->_CanMovetoDiamondHolder;
        },
        3));
    EXPECT_EQ(fireworks, 3);
    EXPECT_FALSE(screens.Reward->activeSelf()) << "closed as the diamond leaves";
    EXPECT_FALSE(play.world.find("ItemSparkleGreen"));
    // The total stays at 6 while the diamond is in the air; only its arrival makes it 7.
    EXPECT_EQ(SavedState::get(Keys::TotalDiamonds), 6);
    ASSERT_TRUE(play.runUntil([&] { return handler->credited(); }, 2));
    EXPECT_EQ(SavedState::get(Keys::TotalDiamonds), 7);
    EXPECT_EQ(play.hud().DiamondsText->text, "7");
    EXPECT_FALSE(screens.LevelSuccess->activeSelf());
    // The two waits bracket the delay: the screen is still closed 0.25 s after the credit and open
    // at 0.35 s.
    play.seconds(0.25f);
    EXPECT_FALSE(screens.LevelSuccess->activeSelf());
    play.seconds(0.1f);
    EXPECT_TRUE(screens.LevelSuccess->activeSelf()) << "0.3 s after it arrived";
    EXPECT_FALSE(item);
    // The item is gone by now, and its removal must not add a second diamond to the one counted on
    // arrival.
    play.seconds(1);
    EXPECT_EQ(SavedState::get(Keys::TotalDiamonds), 7) << "once";
}

TEST(TreasureBox, ADiamondTakenAwayBeforeItArrivesIsCountedAllTheSame) {
    PlayScene play;
    ASSERT_TRUE(winAndOpen(play));
    // Reloading the scene as soon as the reward exists removes the diamond before it has flown, so
    // the credit cannot come from its arrival. No total was set, and the one diamond makes it 1.
    play.world.loadSceneNow(kGamePlaySceneName);
    EXPECT_EQ(SavedState::get(Keys::TotalDiamonds), 1);
}

TEST(TreasureBox, TheFifthBoxGivesAPaintingPartSavedAtOnceThatWaitsForCollect) {
    PlayScene play;
    SavedState::set(Keys::ProbabilityOfItems, 4);
    SavedState::set(Keys::TotalDiamonds, 3);
    pw::Handle<pw::GameObject> item(winAndOpen(play));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name(), "PaintItem(Clone)");
    EXPECT_EQ(SavedState::get(Keys::ProbabilityOfItems), 0);
    // The part must be saved one frame after it appears, long before Collect could be pressed, so
    // leaving early does not lose it.
    play.frame();
    auto* painting = item->getComponent<PaintRewardhandler>();
    ASSERT_EQ(painting->painting(), 1);
    EXPECT_EQ(SavedState::get(Keys::PaintingPart(1, painting->wonPart())), 1);
    GameManager::GameScreens& screens = play.registry()._GameScreens;
    ASSERT_TRUE(play.runUntil([&] { return screens.Reward->activeSelf(); }, 1));
    EXPECT_NEAR(item->transform().localScale().x, 4.f, 0.5f);
    // Five seconds covers the whole time the diamond test allows: three to set off and two to be
    // counted.
    play.seconds(5);
    EXPECT_TRUE(item) << "a painting part does not fly";
    EXPECT_TRUE(screens.Reward->activeSelf());
    EXPECT_FALSE(screens.LevelSuccess->activeSelf()) << "it waits for Collect";
    EXPECT_EQ(SavedState::get(Keys::TotalDiamonds), 3);
}

TEST(RewardScreen, ShowsTheDiamondsLineOrForAPaintingPartOnlyCollectWhichGoesOn) {
    // Cycle 0 draws a diamond and cycle 4 the painting part, so the two passes see the two forms
    // of the screen.
    for (const int cycle : {0, 4}) {
        SCOPED_TRACE(cycle);
        PlayScene play;
        SavedState::set(Keys::ProbabilityOfItems, cycle);
        ASSERT_TRUE(winAndOpen(play));
        GameManager::GameScreens& screens = play.registry()._GameScreens;
        ASSERT_TRUE(play.runUntil([&] { return screens.Reward->activeSelf(); }, 1));
        pw::GameObject* collect = play.world.find("Reward/Collect");
        pw::GameObject* line = play.world.find("Reward/Ribbon");
        if (cycle == 0) {
            EXPECT_EQ(collect, nullptr);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->getComponentInChildren<pw::ui::Text>()->text, "You got a Diamond!");
            continue;
        }
        EXPECT_EQ(line, nullptr);
        ASSERT_NE(collect, nullptr);
        EXPECT_FALSE(play.world.findWithTag("MainCamera")->getComponent<CameraZoom>()->_CanZoom);
        ASSERT_TRUE(collect->getComponent<pw::ui::Button>()->press());
        // Collect starts a closing that is still under way at 0.2 s and done by 0.3 s, when the
        // level complete screen has taken over.
        play.seconds(0.2f);
        EXPECT_TRUE(screens.Reward->activeSelf()) << "closing first";
        play.seconds(0.1f);
        EXPECT_FALSE(screens.Reward->activeSelf());
        EXPECT_TRUE(screens.LevelSuccess->activeSelf());
        EXPECT_FALSE(play.world.find("TreasureBox(Clone)")) << "gone with the painting part";
    }
}

TEST(LevelCompleteScreen, GrowsInAPictureAndNextLevelSendsTheKnivesAndMovesOnToTheNextLevel) {
    PlayScene play;
    coretest::LogCapture log;
    // Level 2 needs a definition of its own, since NextLevel loads it at the end of the test.
    play.writeLevel(2, oneLandingLevel());
    ASSERT_TRUE(winAndOpen(play));
    GameManager::GameScreens& screens = play.registry()._GameScreens;
    ASSERT_TRUE(play.runUntil([&] { return screens.LevelSuccess->activeSelf(); }, 5));
    auto* screen = screens.LevelSuccess->getComponent<LevelSuccessHandler>();
    pw::GameObject& picture = screen->RewardText->gameObject();
    EXPECT_LT(picture.transform().localScale().x, 0.5f) << "grows in";
    const auto& pictures = screen->Rewards;
    // Whichever picture was chosen passes, as long as it comes from the screen's own list.
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), screen->RewardText->texture), pictures.end());
    EXPECT_EQ(play.hud().PlayerHearts, 0);
    play.seconds(0.35f);
    EXPECT_FLOAT_EQ(picture.transform().localScale().x, 1.f);

    ASSERT_TRUE(play.world.find("LevelSuccess/Content/Buttons/NextLevel")->getComponent<pw::ui::Button>()->press());
    // Counted before another frame runs, so the request must come from the press itself, and just
    // once.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("Show_FullScreen_Ads") != std::string::npos; }),
              1) << "the advertisement first";
    play.seconds(0.3f);
    EXPECT_FALSE(screens.LevelSuccess->activeSelf());
    EXPECT_NE(play.world.find("AnimatedKnives(Clone)"), nullptr);
    // Loading the next level destroys this GameManager, so its handle going empty is the sign that
    // the load happened. The screens reference points into the same object and must not be used
    // after that.
    pw::Handle<GameManager> before(&play.registry());
    ASSERT_TRUE(play.runUntil([&] { return !before; }, 3)) << "the next level loads";
    play.frame();
    EXPECT_EQ(GameLevelState::currentLevel, 2);
}

// The camera stops short of the box while the box may still be settling;
// on a narrow phone it arrived first and the part stood high, over the
// hearts and the score.
TEST(TreasureBox, APaintingPartStandsInTheMiddleOfEveryScreen) {
    for (const glm::vec2 screen : {glm::vec2(720, 1280), glm::vec2(390, 844), glm::vec2(960, 1280), glm::vec2(1280, 720)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        PlayScene play;
        // Set before the level starts, so the camera works with this screen shape from the
        // beginning.
        play.world.input().setScreenSize(screen);
        // A painting part stays in place until Collect, whereas a diamond would fly off before it
        // could be measured.
        SavedState::set(Keys::ProbabilityOfItems, 4);
        pw::Handle<pw::GameObject> item(winAndOpen(play));
        ASSERT_TRUE(item);
        GameManager::GameScreens& screens = play.registry()._GameScreens;
        ASSERT_TRUE(play.runUntil([&] { return screens.Reward->activeSelf(); }, 1));
        play.seconds(0.8f);
        const pw::Camera* camera = play.world.find("Main Camera")->getComponent<pw::Camera>();
        const glm::vec3 at = camera->worldToScreen(item->transform().position());
        // Shares of the screen keep the tolerance alike for every size: on the 390x844 screen,
        // 0.02 is about 8 pixels across and 0.03 about 25 pixels in height.
        EXPECT_NEAR(at.x / screen.x, 0.5f, 0.02f);
        EXPECT_NEAR(at.y / screen.y, 0.5f, 0.03f) << "the part's middle, as a share of the height from the bottom";
    }
}
