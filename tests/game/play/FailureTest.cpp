// Failed pins: the three hearts, the revive offer and the failed attempt,
// and the score run that a failure breaks.
#include "PlayFixture.h"

#include "game/core/Keys.h"
#include "game/core/SavedState.h"

using namespace playtest;

namespace {

// Pins are thrown at a wheel of eight parts, some of them already holding a pin, and the tests
// follow what a failed throw does to the hearts, the score, the screens and the pin itself. A
// throw fails when it strikes a part that already holds a pin, or when it passes the wheel without
// striking anything. PlayerHearts counts upwards with each failure, while heartsShown() tells how
// many are left. The third failure stops the wheel and leads either to the revive offer or to the
// failed level, depending on how many parts hold pins and whether a revive was used.
WheelProprties eightParts(int prePins) {
    WheelProprties w = ordinaryWheel(2, 20);
    w.PrePinsCount = prePins;
    return w;
}

// Needs a wheel with at least one held part. A failed ASSERT here returns from this helper only,
// and the calling test goes on.
void failOnce(PlayScene& play) {
    const int held = play.heldPart();
    ASSERT_GE(held, 0);
    play.hit(held);
}

/// The failed pins still tumbling about: judged, and in no part.
int failedPins(PlayScene& play) {
    int n = 0;
    // A waiting or flying pin has not collided yet, and a landed one has a parent, so neither is
    // counted.
    for (pw::GameObject* pin : play.world.findAllWithTag("pin"))
        if (const auto* h = pin->getComponent<PinHandler>(); h && h->collided() && !pin->transform().parent()) ++n;
    return n;
}

}  // namespace

TEST(Failure, ThreeFailuresTakeTheHeartsOneByOneAndFailTheAttempt) {
    // A failed throw costs one heart however long the frames around it are.
    const struct {
        const char* name;
        // An empty list leaves the fixture's own frame step in place.
        std::vector<float> frameTimes;
    } rates[] = {{"60 fps", {}},
                 {"48 fps", {1 / 48.f}},
                 {"30 fps", {1 / 30.f}},
                 {"24 fps", {1 / 24.f}},
                 {"uneven", {1 / 24.f, 1 / 60.f, 1 / 33.f, 1 / 48.f, 1 / 24.f, 1 / 40.f}}};
    for (const auto& rate : rates) {
        SCOPED_TRACE(rate.name);
        PlayScene play;
        play.frameTimes = rate.frameTimes;
        // The single pin set beforehand is the one that each failing throw strikes.
        play.start(levelOf({eightParts(1)}));
        ASSERT_TRUE(play.ready());
        EXPECT_EQ(play.hud().heartsShown(), 3);
        for (int failure = 1; failure <= 2; ++failure) {
            SCOPED_TRACE(failure);
            failOnce(play);
            // Lost hearts, not remaining ones: after the first failure this is 1 while
            // heartsShown() is 2.
            EXPECT_EQ(play.hud().PlayerHearts, failure);
            EXPECT_EQ(failedPins(play), failure);
            // Half a second gives a pin that is still close to the wheel time to be judged twice,
            // which would cost a second heart.
            play.seconds(0.5f);
            EXPECT_EQ(play.hud().PlayerHearts, failure) << "and no more later";
            EXPECT_EQ(play.hud().heartsShown(), 3 - failure);
            EXPECT_TRUE(play.wheel()->enabled()) << "the wheel keeps turning";
            EXPECT_NE(play.flow().waitingPin(), nullptr) << "a new pin waits at once";
        }
        failOnce(play);
        play.seconds(0.5f);
        EXPECT_EQ(play.hud().heartsShown(), 0);
        // One pin in eight parts is short of half: no revive, the attempt fails.
        EXPECT_TRUE(play.flow().gameOverHappened());
        EXPECT_TRUE(play.registry()._GameScreens.Levelfailed->activeSelf());
        EXPECT_FALSE(play.registry()._GameScreens.Revive->activeSelf());
        EXPECT_FALSE(play.wheel()->enabled()) << "the wheel freezes";
        EXPECT_EQ(play.flow().waitingPin(), nullptr);
        EXPECT_EQ(SavedState::get(Keys::GameOver), 1);
        EXPECT_EQ(SavedState::get(Keys::LevelCompleted), "NO");
        EXPECT_EQ(GameLevelState::currentSubLevel, 0);
        EXPECT_EQ(GameLevelState::pinSubCount, 0);
        // Taps change nothing any more.
        play.tap();
        play.seconds(0.5f);
        EXPECT_TRUE(play.world.findAllWithTag("pin").size() >= 1);
    }
}

TEST(Failure, TheReviveIsOfferedWhenHalfTheWheelHoldsPinsAndNoReviveWasUsed) {
    const struct {
        int prePins;
        bool reviveUsed;
        bool offered;
    } cases[] = {{4, false, true}, {3, false, false}, {4, true, false}, {5, false, true}};
    // Half of eight parts is four, so 4 and 5 pins bring the offer and 3 do not. With 4 pins and a
    // revive already used there is none either.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prePins << " pins, revive used " << c.reviveUsed);
        PlayScene play;
        play.start(levelOf({eightParts(c.prePins)}));
        ASSERT_TRUE(play.ready());
        play.registry().HasReviveUsed = c.reviveUsed;
        // Failed pins stay in no part, so the wheel still holds exactly prePins when the third
        // failure is judged.
        for (int i = 0; i < 3; ++i) failOnce(play);
        play.frames(2);
        EXPECT_EQ(play.registry()._GameScreens.Revive->activeSelf(), c.offered);
        EXPECT_EQ(play.registry()._GameScreens.Levelfailed->activeSelf(), !c.offered);
        EXPECT_FALSE(play.wheel()->enabled()) << "the wheel stops either way";
        // An offered revive keeps the attempt open; the game is over only when there is no offer.
        EXPECT_EQ(play.flow().gameOverHappened(), !c.offered);
    }
}

TEST(Failure, LandingsScoreOneTwoThreeAndAFailureStartsTheRunAgain) {
    PlayScene play;
    play.start(levelOf({eightParts(1)}));
    ASSERT_TRUE(play.ready());
    // The free part is looked up anew for each throw, because every landing fills one.
    for (int i = 0; i < 3; ++i) play.hit(play.freePart());
    EXPECT_EQ(play.hud().TotalScore, 1 + 2 + 3);
    failOnce(play);
    EXPECT_EQ(play.hud().ScoreMultiplier, 1);
    play.hit(play.freePart());
    // The run restarts at one point but keeps the total: 6 from the first three landings and 1
    // more make 7.
    EXPECT_EQ(play.hud().TotalScore, 1 + 2 + 3 + 1);
}

TEST(Failure, AFailedPinBouncesOffAndTouchesNothingMore) {
    PlayScene play;
    play.start(levelOf({eightParts(2)}));
    ASSERT_TRUE(play.ready());
    const int held = play.heldPart();
    // A handle is kept so that the test can tell whether the pin still exists after time has
    // passed.
    pw::Handle<pw::GameObject> pin = play.hit(held);
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->transform().parent(), nullptr);
    // With its colliders gone the pin cannot strike another part or cost another heart while it
    // tumbles.
    EXPECT_TRUE(pin->getComponentsInChildren<pw::Collider>(true).empty());
    EXPECT_TRUE(pin->compareTag("pin"));

    // It flies back the way it came, in the plane of play, tumbling.
    const glm::vec3 struck = pin->transform().position();
    const glm::quat turned = pin->transform().rotation();
    play.seconds(0.5f);
    ASSERT_TRUE(pin);
    const glm::vec3 now = pin->transform().position();
    // Half a second at 3 units a second moves it 1.5 back along z; the tolerance allows for whole
    // frames.
    EXPECT_NEAR(now.z, struck.z - 3 * 0.5f, 0.1f) << "knocked back at 3 units a second";
    EXPECT_FLOAT_EQ(now.y, struck.y) << "it stays in the wheel's plane";
    // The dot product is the cosine of half the angle turned, so less than 0.99 means a turn of
    // more than about 16 degrees.
    EXPECT_LT(std::abs(glm::dot(pin->transform().rotation(), turned)), 0.99f) << "it tumbles";
}

TEST(Failure, APinThatMeetsNothingFailsOnceItIsPastTheWheel) {
    PlayScene play;
    play.start(levelOf({eightParts(0)}));
    ASSERT_TRUE(play.ready());
    // Nothing in the wheel can be struck any more.
    for (pw::Collider* c : play.wheel()->gameObject().getComponentsInChildren<pw::Collider>(true))
        play.world.destroyImmediate(*c);
    // Taken before the tap, since waitingPin() later gives the next pin and not the one thrown.
    pw::Handle<pw::GameObject> pin(play.flow().waitingPin());
    play.tap();
    ASSERT_TRUE(play.runUntil([&] { return play.hud().PlayerHearts == 1; }, 1))
        << "past the wheel's centre it fails like any other miss";
    ASSERT_TRUE(pin);
    EXPECT_TRUE(pin->getComponent<PinHandler>()->collided());
    EXPECT_EQ(pin->transform().parent(), nullptr);
    EXPECT_NE(play.flow().waitingPin(), nullptr) << "and the next pin comes";
}
