// The endless score: stages at 5, 15, … 95 points, the best score, the wheel
// that fits the selected look.
#include "EndlessFixture.h"

#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/core/SavedState.h"

using namespace endlesstest;

TEST(EndlessScore, PointsStepTheWheelThroughItsStagesUpToTen) {
    // Stage 1 starts at 5 points and each later one 10 points on, so 25 gives (25 - 5) / 10 + 1 =
    // 3. The pairs 4/5, 14/15 and 94/95 sit on either side of a threshold.
    const struct {
        int score;
        int stage;
    } steps[] = {{4, 0}, {5, 1}, {14, 1}, {15, 2}, {25, 3}, {94, 9}, {95, 10}, {105, 10}, {140, 10}};
    EndlessScene play;
    play.start();
    ASSERT_TRUE(play.ready());
    // One run serves all rows and points are only ever added, so the scores must be listed in
    // rising order.
    for (const auto& step : steps) {
        while (play.score().Score < step.score) play.score().Addscore(1);
        SCOPED_TRACE(step.score);
        EXPECT_EQ(play.wheel().CurrentLevel, step.stage);
        EXPECT_FLOAT_EQ(play.wheel().Speed, 10.f * float(step.stage)) << "the stage's own speed";
    }
    // 105 is the last threshold, 95, plus 10; the points from 105 to 140 no longer move it.
    EXPECT_EQ(play.score().nextScoreToChangeLevel(), 105) << "the threshold stays past the last stage";
    EXPECT_EQ(play.score()._ScoreText->text, "140");
}

TEST(EndlessScore, TheBestScoreRisesDuringTheRunOnlyPastTheStoredOne) {
    // A run of 12 only equals the stored best and a run of 13 beats it by one.
    for (int run : {12, 13}) {
        SCOPED_TRACE(run);
        EndlessScene play;
        // The record is stored after the scene object has set up its private stores and before
        // start(), so that the opening text already shows it.
        SavedState::set(Keys::InfiniteModeHighScore, 12);
        play.start();
        ASSERT_TRUE(play.ready());
        EXPECT_EQ(play.score()._BestScoreText->text, "12");
        for (int k = 0; k < run; ++k) play.score().Addscore(1);
        const int best = std::max(run, 12);
        EXPECT_EQ(SavedState::get(Keys::InfiniteModeHighScore), best);
        EXPECT_EQ(play.score()._BestScoreText->text, std::to_string(best));
    }
}

TEST(EndlessScore, TheSkullLooksGetTheSkullWheel) {
    // 16 is the last look with the normal wheel and 17 the first with the skull wheel.
    for (int look : {16, 17}) {
        SCOPED_TRACE(look);
        EndlessScene play;
        SavedState::set(Keys::CurrentSelectedWheelNumber, look);
        play.start();
        ASSERT_TRUE(play.ready());
        const bool skull = look > 16;
        EXPECT_EQ(play.named(skull ? "SkullWheel" : "NormalWheel").activeSelf(), true);
        // The lookup by name passes over inactive objects, so null is what an inactive wheel gives
        // here.
        EXPECT_EQ(play.world.find(skull ? "NormalWheel" : "SkullWheel"), nullptr) << "the other stays inactive";
        EXPECT_EQ(play.wheel().transform().parent()->gameObject().name(), skull ? "SkullWheel" : "NormalWheel");
    }
}

TEST(EndlessScore, TheHintShowsUntilTheFirstThrowOfAnyRun) {
    EndlessScene play;
    play.start();
    ASSERT_TRUE(play.ready());
    pw::GameObject& hint = *play.score().TutorialText;
    EXPECT_TRUE(hint.activeSelf());
    play.throwAt(0, kRed);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(SavedState::get(Keys::FirstTimeTutorialInfiniteMode), 1);
    // The scene is loaded again over the same stores, so the saved flag carries over. The hint
    // reference belongs to the earlier load, which is why the text is fetched anew through
    // score().
    play.start();
    EXPECT_FALSE(play.score().TutorialText->activeSelf()) << "the next run starts without it";
}

TEST(EndlessScore, ANewStageClearsAnObstacleCreatorCopy) {
    EndlessScene play;
    play.start();
    ASSERT_TRUE(play.ready());
    pw::GameObject& creator = play.world.createTemplate("ObstaclesCreator");
    creator.setTag(kObstaclesCreatorTag);
    pw::Handle<pw::GameObject> copy(&play.world.instantiate(creator));
    ASSERT_EQ(copy->name(), "ObstaclesCreator(Clone)");
    // The name starts like the creator's but the object carries no tag, so it must outlive the
    // stage change.
    pw::Handle<pw::GameObject> bystander(&play.world.createObject("ObstaclesCreatorNearby"));

    for (int k = 0; k < 5; ++k) play.score().Addscore(1);
    ASSERT_EQ(play.wheel().CurrentLevel, 1);
    // The copy's removal is checked only after a frame, giving a deferred destroy time to take
    // effect.
    play.frame();
    EXPECT_FALSE(copy) << "found by its tag, whatever its name";
    EXPECT_TRUE(bystander);
}
