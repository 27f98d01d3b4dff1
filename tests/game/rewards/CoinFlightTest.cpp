// A collected coin hops off its part, flies to the coin counter and is
// counted there, once; one taken away in flight is counted all the same.
#include "game/play/PlayFixture.h"

#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/play/CoinAnimation.h"

using namespace playtest;

namespace {

// Call this only for a part that still holds its coin, since the result of find is used unchecked.
// A handle is returned because the tests outlive the coin: it turns false once the object is gone.
pw::Handle<pw::GameObject> coinOn(PlayScene& play, int part) {
    return pw::Handle<pw::GameObject>(&play.part(part).transform().find("CoinHolder/CoinObj(Clone)")->gameObject());
}

std::string coinsShown(PlayScene& play) { return play.hud().CoinsText->text; }

}  // namespace

TEST(CoinFlight, EachCoinIsCountedWhenItReachesTheCounterAndTheCounterShowsTheTotal) {
    PlayScene play;
    play.start(levelOf({ordinaryWheel(2), ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    const auto parts = play.partsHolding("CoinObj(Clone)");
    ASSERT_EQ(parts.size(), 2u);
    const pw::GameObject* icon = play.world.find("CoinIcon");
    ASSERT_NE(icon, nullptr);

    // Two coins in quick succession: the second is collected while the first still flies.
    std::vector<pw::Handle<pw::GameObject>> coins{coinOn(play, parts[0]), coinOn(play, parts[1])};
    // Both handles were taken before this throw, because a collected coin leaves its part and
    // coinOn could no longer find it there.
    play.hit(parts[0]);
    ASSERT_TRUE(coins[0]);
    EXPECT_EQ(coins[0]->transform().parent(), nullptr) << "off the wheel at once";
    EXPECT_TRUE(coins[0]->getComponent<CoinAnimation>()->inFlight());
    // The hit returns with the coin still in the air, so the saved total must not have moved yet.
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), 0) << "not counted before it arrives";
    play.hit(parts[1]);

    std::vector<int> totalsOnArrival;
    std::vector<std::string> shownOnArrival;
    bool arrived[2] = {false, false};
    ASSERT_TRUE(play.runUntil(
        [&] {
            // An emptied handle is the sign of arrival. The total and the text are read at the
            // first check that finds it empty, and the flag keeps each coin to one entry. Either
            // coin may arrive first, but if both vanished between two checks the totals would read
            // 2, 2 and the test would fail.
            for (int i = 0; i < 2; ++i)
                if (!coins[size_t(i)] && !arrived[i]) {
                    arrived[i] = true;
                    totalsOnArrival.push_back(SavedState::get(Keys::TotalCoins));
                    shownOnArrival.push_back(coinsShown(play));
                }
            return arrived[0] && arrived[1];
        },
        3));
    EXPECT_EQ(totalsOnArrival, (std::vector<int>{1, 2}));
    EXPECT_EQ(shownOnArrival, (std::vector<std::string>{"1", "2"}));
    // Runs on after both arrivals so that a late second count would show.
    play.seconds(1);
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), 2) << "counted once each";
}

TEST(CoinFlight, ACoinStillFlyingWhenTheSceneGoesIsCountedAllTheSame) {
    PlayScene play;
    play.start(levelOf({ordinaryWheel(2), ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    const auto parts = play.partsHolding("CoinObj(Clone)");
    ASSERT_FALSE(parts.empty());
    pw::Handle<pw::GameObject> coin = coinOn(play, parts[0]);
    play.hit(parts[0]);
    ASSERT_TRUE(coin);
    // Loading the scene again takes the flying coin away. No frame is run before the total is
    // read, so the coin must be counted during the load itself.
    play.world.loadSceneNow(kGamePlaySceneName);
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), 1);
}

TEST(CoinFlight, ACoinLeftOnItsPartIsNotCounted) {
    PlayScene play;
    play.start(levelOf({ordinaryWheel(2), ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    // The counterpart of the test above: the same reload with no throw before it. Being removed
    // with the scene must not count a coin that was never collected.
    play.world.loadSceneNow(kGamePlaySceneName);
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), 0);
}
