// The first authored level, played from the shipped definition by aiming at
// free parts as a player would, ends in the level's success.
#include "PlayFixture.h"

using namespace playtest;

TEST(ShippedLevel, TheFirstLevelCanBeClearedByAimingAtFreeParts) {
    PlayScene play;
    setAssetsRoot(coretest::shippedAssets());
    Prefs::setUnlockedLevel(1);
    Prefs::setPlayedLevel(1);
    play.world.loadSceneNow(kGamePlaySceneName);
    ASSERT_TRUE(play.flow().levelData()._WheelProprties.size() >= 1);
    for (int throwsLeft = 200; throwsLeft > 0 && !play.flow().gameOverHappened(); --throwsLeft) {
        if (!play.runUntil([&] { return play.flow().gameOverHappened() || play.flow().waitingPin(); }, 3))
            break;
        if (play.flow().gameOverHappened()) break;
        play.seconds(0.3f);  // a new wheel grows in first
        const int target = play.freePart();
        if (target < 0) continue;
        play.hit(target);
    }
    EXPECT_TRUE(play.flow().gameOverHappened());
    EXPECT_EQ(play.hud().PlayerHearts, 0) << "aimed throws do not fail";
    EXPECT_EQ(Prefs::unlockedLevel(), 2);
}
