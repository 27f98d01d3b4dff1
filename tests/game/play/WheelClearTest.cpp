// Playing ordinary wheels through: every part takes one pin, the last
// landing clears the wheel and the next wheel comes in.
#include "PlayFixture.h"

using namespace playtest;

TEST(WheelClear, EightPartWheelTakesEightLandingsAndTheLastClearsIt) {
    PlayScene play;
    play.start(levelOf({ordinaryWheel(2), ordinaryWheel(2)}));
    ASSERT_TRUE(play.ready());
    ASSERT_EQ(play.parts(), 8);
    pw::Handle<WheelController> first(play.wheel());
    for (int landing = 1; landing <= 8; ++landing) {
        SCOPED_TRACE(landing);
        const int target = play.freePart();
        ASSERT_GE(target, 0);
        play.hit(target);
        EXPECT_TRUE(play.ring(target)._HasCollided);
        if (landing < 8) {
            EXPECT_EQ(GameLevelState::pinSubCount, landing);
            EXPECT_EQ(play.flow().PinCount, landing);
            EXPECT_EQ(int(play.wheel()->_EXistingWheels.size()), 8 - landing);
            EXPECT_NE(play.flow().waitingPin(), nullptr) << "the next pin waits";
        }
    }
    // Cleared: the count starts over, the pins are gone and no pin waits for this wheel.
    EXPECT_EQ(GameLevelState::pinSubCount, 0);
    EXPECT_TRUE(play.world.findAllWithTag("pin").empty());
    EXPECT_EQ(play.flow().waitingPin(), nullptr);
    EXPECT_TRUE(play.runUntil([&] { return play.wheel() != first.get(); }, 1)) << "the next wheel comes in";
    EXPECT_EQ(GameLevelState::currentSubLevel, 2);
    EXPECT_FALSE(first) << "the cleared wheel is removed";
}
