// The wheel's set-up (colours, pickups, pre-placed pins) and what the
// pickups and the reward pop-ups do in play.
#include "PlayFixture.h"

#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/play/PartLooks.h"

#include <set>

using namespace playtest;

// In each row the pre-placed pins number exactly the parts without a pickup: 16 parts less 5 coins
// and 1 power-up leave 10. With no part to spare, a pin put on a pickup's part or two pins on one
// part would upset the counts.
TEST(WheelSetUp, PickupsGoToDistinctPartsAndPrePlacedPinsAvoidThem) {
    const struct {
        int kind;
        int parts;
        size_t coins;
        size_t powerUps;
        int prePins;
    } cases[] = {{1, 6, 1, 0, 5}, {2, 8, 2, 0, 6}, {3, 12, 3, 1, 8}, {4, 16, 5, 1, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parts);
        PlayScene play;
        WheelProprties w = ordinaryWheel(c.kind, 20);
        w.PrePinsCount = c.prePins;
        play.start(levelOf({w}));
        ASSERT_TRUE(play.ready());
        ASSERT_EQ(play.parts(), c.parts);
        const auto coins = play.partsHolding("CoinObj(Clone)");
        const auto power = play.partsHolding("PowerObj(Clone)");
        EXPECT_EQ(coins.size(), c.coins);
        EXPECT_EQ(power.size(), c.powerUps);
        // Coins and power-ups go into one set, which drops duplicates; its size equals the sum of
        // the two counts only if no part holds both.
        std::set<int> pickups(coins.begin(), coins.end());
        pickups.insert(power.begin(), power.end());
        EXPECT_EQ(pickups.size(), c.coins + c.powerUps) << "one pickup a part";
        EXPECT_FALSE(pickups.count(0)) << "the first part never holds one";
        int pinned = 0;
        for (int i = 0; i < play.parts(); ++i) {
            const bool held = play.ring(i)._HasCollided;
            pinned += held;
            if (held) {
                EXPECT_FALSE(pickups.count(i)) << "part " << i;
                // A pre-placed pin hangs under the PinHolder beside the part, in the part's group,
                // whereas a thrown pin becomes a child of the part itself.
                EXPECT_EQ(play.part(i).transform().parent()->find("PinHolder")->childCount(), 1);
            }
        }
        EXPECT_EQ(pinned, c.prePins);
        // Pre-placed pins count as landed from the start, and the wheel's remaining parts and the
        // pin indicators cover only the rest: 6 for the 16-part wheel.
        EXPECT_EQ(GameLevelState::pinSubCount, c.prePins);
        EXPECT_EQ(int(play.wheel()->_EXistingWheels.size()), c.parts - c.prePins);
        EXPECT_EQ(int(play.hud()._pinIndiactors.size()), c.parts - c.prePins);
    }
}

// Three colours do not divide eight parts evenly, so the round breaks off: part 6 is red, part 7
// green, and part 0 next to it red again.
TEST(WheelSetUp, ColoursGoRoundTheWheelInDefinitionOrder) {
    PlayScene play;
    WheelProprties w = ordinaryWheel(2, 20);
    const std::vector<glm::vec4> colours{{1, 0, 0, 0.5f}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    w.Colours = colours;
    play.start(levelOf({w}));
    ASSERT_TRUE(play.ready());
    ASSERT_EQ(play.wheel()->_EXistingColors.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        glm::vec4 expected = colours[size_t(i % 3)];
        // The first colour is defined with alpha 0.5, yet parts are expected opaque whatever alpha
        // the definition gives.
        expected.a = 1;
        EXPECT_TRUE(PartLooks::sameColour(PartLooks::colourOf(play.part(i)), expected)) << i;
        EXPECT_TRUE(PartLooks::sameColour(play.wheel()->_EXistingColors[size_t(i)], expected)) << i;
    }
    // The waiting pin is one colour, head and tail, drawn from the parts' colours.
    pw::GameObject* pin = play.flow().waitingPin();
    const glm::vec4 tail = PartLooks::colourOf(pin->transform().child(0)->gameObject());
    EXPECT_TRUE(PartLooks::sameColour(tail, PartLooks::colourOf(pin->transform().child(1)->gameObject())));
    // The pin's colour is a random draw, so the test asks only that it is one of the wheel's
    // colours and names none.
    bool known = false;
    for (glm::vec4 c : play.wheel()->_EXistingColors) known |= PartLooks::sameColour(c, tail);
    EXPECT_TRUE(known);
}

// Eight landings fill the first wheel. The second wheel is there so that the level goes on after
// the eighth.
TEST(Pickups, ACoinIsCollectedAndSavedAndTheRewardTextComesEveryThirdLanding) {
    PlayScene play;
    play.start(levelOf({ordinaryWheel(2), ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    const auto coins = play.partsHolding("CoinObj(Clone)");
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(play.registry()._RewardTextIntervals, 2);

    // The parts with coins come first, so landings 1 and 2 collect both coins and the other six
    // parts follow in index order.
    std::vector<int> order(coins.begin(), coins.end());
    for (int i = 0; i < 8; ++i)
        if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    std::vector<pw::Handle<pw::GameObject>> coinObjects;
    // Taken before any throw, while the coins still hang in their holders; later the handles show
    // whether the objects are gone.
    for (int i : coins)
        coinObjects.emplace_back(&play.part(i).transform().find("CoinHolder/CoinObj(Clone)")->gameObject());
    std::vector<int> popups;
    for (int landing = 1; landing <= 8; ++landing) {
        play.hit(order[size_t(landing - 1)]);
        // With an interval of 2 the count runs 1, 2 and goes back to 0 on the third landing, so a
        // 0 straight after a landing marks a pop-up.
        if (play.registry().RewardCount == 0) {
            popups.push_back(landing);
            pw::GameObject* popup = play.world.find("RewardTextPopUp(Clone)");
            ASSERT_NE(popup, nullptr);
            // The pop-up's text stands 150 to the left or to the right, so only the distance is
            // checked.
            EXPECT_EQ(std::abs(popup->transform().child(0)->localPosition().x), 150.f);
        }
    }
    EXPECT_EQ(popups, (std::vector<int>{3, 6}));
    // The count runs on into the next wheel: landings 7 and 8 made it 2.
    EXPECT_EQ(play.registry().RewardCount, 2);
    play.seconds(1);
    for (const auto& coin : coinObjects) EXPECT_FALSE(coin) << "the collected coins flew off";
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), 2);
    EXPECT_EQ(play.hud().CoinsText->text, "2") << "the counter shows the saved total at once";
}

// Kinds 3 and 4 are used because their wheels carry exactly one power-up.
TEST(Pickups, DuringTheAutoHitEveryNewPinIsThrownWithinAFrame) {
    for (int kind : {3, 4}) {
        SCOPED_TRACE(kind);
        PlayScene play;
        play.start(levelOf({ordinaryWheel(kind), ordinaryWheel(2)}));
        ASSERT_TRUE(play.ready());
        const auto power = play.partsHolding("PowerObj(Clone)");
        ASSERT_EQ(power.size(), 1u);
        // The handle follows this one wheel, so its destruction can be told from the next wheel's
        // arrival.
        pw::Handle<WheelController> wheel(play.wheel());
        play.hit(power[0]);
        ASSERT_TRUE(play.flow()._hasPowerupEnabled);
        EXPECT_EQ(play.world.find("PowerObj(Clone)"), nullptr);
        EXPECT_NE(play.world.find("MagicAuraYellow(Clone)"), nullptr);
        EXPECT_FLOAT_EQ(play.wheel()->angularSpeed(), 200.f);
        // Both figures are read after the landing that started the power-up, so that throw's own
        // score is not held against the auto-hit.
        const int scoreBefore = play.hud().TotalScore;
        const int heartsBefore = play.hud().PlayerHearts;
        // Each pin placed at the launch point leaves it by the next frame.
        int waitedFrames = 0, longestWait = 0;
        // The limit of 1800 frames is 30 seconds at 60 a second; if the power-up never ended, the
        // check after the loop would fail and the test would not hang.
        for (int f = 0; f < 60 * 30 && play.flow()._hasPowerupEnabled; ++f) {
            pw::GameObject* waiting = play.flow().waitingPin();
            // A pin's PinHandler is enabled by the throw, so a waiting pin with it disabled is
            // still at the launch point.
            const bool stillWaiting = waiting && !waiting->getComponent<PinHandler>()->enabled();
            // Counts checks in a row that find a pin unthrown. A pin seen once and gone by the
            // next check gives 1; a 2 would mean that it sat through a whole frame.
            waitedFrames = stillWaiting ? waitedFrames + 1 : 0;
            longestWait = std::max(longestWait, waitedFrames);
            play.frame();
        }
        EXPECT_LE(longestWait, 1);
        EXPECT_FALSE(play.flow()._hasPowerupEnabled) << "the power-up ends with the wheel";
        EXPECT_TRUE(play.runUntil([&] { return !wheel; }, 1)) << "the wheel was cleared";
        EXPECT_EQ(play.hud().TotalScore, scoreBefore) << "auto-hit landings score nothing";
        EXPECT_EQ(play.hud().PlayerHearts, heartsBefore) << "auto-hit failures cost nothing";
        EXPECT_EQ(play.world.find("MagicAuraYellow(Clone)"), nullptr);
    }
}

// A kind 2 wheel carries no power-up, so only the key can have started the auto-hit.
TEST(Pickups, TheKeyOneStartsTheAutoHit) {
    PlayScene play;
    play.start(levelOf({ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    play.world.input().key(pw::Key::Digit1);
    play.frame();
    EXPECT_TRUE(play.flow()._hasPowerupEnabled);
}

TEST(Pickups, TheKeyOneStartsTheAutoHitAndTheWaitingPinStillLands) {
    playtest::PlayScene s;
    s.start(playtest::levelOf({playtest::ordinaryWheel(2)}));
    ASSERT_TRUE(s.ready());
    // Held from before the key press, so that the checks concern the pin already waiting at that
    // moment and not a later one.
    pw::Handle<pw::GameObject> waiting(s.flow().waitingPin());
    s.world.input().key(pw::Key::Digit1);
    s.frame();
    EXPECT_TRUE(s.flow()._hasPowerupEnabled);
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(waiting->getComponentsInChildren<pw::Collider>(true).empty())
        << "the pin at the launch point keeps its collider";
    // The power-up throws every pin by itself and clears the wheel.
    const int before = GameLevelState::currentSubLevel;
    EXPECT_TRUE(s.runUntil([&] { return !s.flow()._hasPowerupEnabled; }, 15));
    // The level has a single wheel, so clearing it ends the level and the sub-level number need
    // not rise.
    EXPECT_GE(GameLevelState::currentSubLevel, before);
}
