// What ends an endless run: a pin striking a stuck pin offers the revive
// first and ends the run after it; anything else a pin may strike is ignored.
#include "EndlessFixture.h"

#include "engine/physics/Collider.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"

using namespace endlesstest;

namespace {

/// What the endless revive does once a video was watched (the revive screen's own part).
void grantRevive(EndlessScene& play) {
    InfiniteWheelHandler& wheel = play.wheel();
    wheel.setEnabled(true);
    wheel.HasReviveUsed = true;
    if (wheel.PinHolder->transform().childCount() > 0)
        play.world.destroyImmediate(wheel.PinHolder->transform().child(0)->gameObject());
    wheel.PinGeneration();
    wheel.Revive->setActive(false);
}

}  // namespace

TEST(EndlessFailure, TheFirstFailureOffersTheReviveAndOneAfterItEndsTheRun) {
    EndlessScene play;
    play.start();
    ASSERT_TRUE(play.ready());
    pw::GameObject& revive = *play.wheel().Revive;
    play.throwAt(90, kRed);
    pw::Handle<pw::GameObject> failed = play.throwAt(90, kBlue);  // onto the red pin
    ASSERT_TRUE(failed);
    EXPECT_EQ(play.wheel().CurrentPins.size(), 1u) << "a failed pin is not stuck";
    EXPECT_FALSE(play.wheel().enabled()) << "the wheel stops at once";
    play.seconds(0.4f);
    EXPECT_FALSE(revive.activeSelf());
    play.seconds(0.2f);
    EXPECT_TRUE(revive.activeSelf()) << "the revive is offered half a second after the failure";
    EXPECT_EQ(SavedState::get(Keys::GameOver), 0);
    play.seconds(1);
    EXPECT_FALSE(failed) << "the failed pin is gone a second later";

    grantRevive(play);
    play.wheel().Direction = 0;
    ASSERT_NE(play.waitingPin(), nullptr);
    play.throwAt(90, kBlue);
    EXPECT_EQ(SavedState::get(Keys::GameOver), 2) << "stored at the failure";
    play.seconds(0.4f);
    pw::GameObject& failedScreen = *play.wheel().LevelFailed;
    EXPECT_FALSE(failedScreen.activeSelf());
    play.seconds(0.2f);
    EXPECT_TRUE(failedScreen.activeSelf());
    EXPECT_FALSE(revive.activeSelf()) << "no second revive";
}

TEST(EndlessFailure, AnUntaggedObjectIsIgnoredAndPlacesNoPin) {
    EndlessScene play;
    play.start();
    ASSERT_TRUE(play.ready());
    // A plain block in the pin's way, between the launch point and the wheel.
    pw::GameObject& block = play.world.createObject("Block");
    block.transform().setPosition({0, 0, -2});
    block.addComponent<pw::BoxCollider>(glm::vec3(0.6f, 0.6f, 0.1f));

    pw::Handle<pw::GameObject> pin = play.throwAt(90, kRed);
    ASSERT_TRUE(pin);
    EXPECT_TRUE(play.wheel().CurrentPins.empty()) << "no landing";
    EXPECT_TRUE(play.wheel().enabled()) << "no failure";
    EXPECT_EQ(play.waitingPin(), pin.get()) << "no new pin";
    play.seconds(0.6f);
    EXPECT_FALSE(play.wheel().Revive->activeSelf());

    // So that play goes on, the stray pin is cleared away and a fresh one placed.
    play.seconds(0.6f);
    EXPECT_FALSE(pin);
    ASSERT_NE(play.waitingPin(), nullptr);
    EXPECT_FALSE(play.waitingPin()->getComponent<PinHandler>()->enabled());
}
