// The level flow: when wheels come in, which taps throw, how the body layers
// rise with the cleared wheels, and what a won level saves.
#include "PlayFixture.h"

#include "engine/render/MeshRenderer.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"

using namespace playtest;

namespace {

/// A six-part wheel with all but one part pre-pinned: one throw clears it.
WheelProprties oneThrowWheel() {
    WheelProprties w = ordinaryWheel(1, 20);
    w.PrePinsCount = 5;
    return w;
}

/// Clears the current wheel with one throw at its free part; returns the frame's game time.
double clearOneThrowWheel(PlayScene& play) {
    EXPECT_TRUE(play.ready());
    const int free = play.freePart();
    EXPECT_GE(free, 0);
    pw::Handle<pw::GameObject> pin = play.throwAt(free);
    EXPECT_TRUE(play.runUntil([&] { return !pin || pin->getComponent<PinHandler>()->collided(); }, 2));
    return play.world.clock().time;
}

}  // namespace

TEST(LevelFlow, FirstWheelComesAfterATenthOfASecondAndLaterOnesAQuarterAfterAClear) {
    PlayScene play;
    play.start(levelOf({oneThrowWheel(), oneThrowWheel()}));
    play.frame();  // the flow's first frame
    const double started = play.world.clock().time;
    ASSERT_TRUE(play.runUntil([&] { return play.wheel() != nullptr; }, 1));
    const double firstWheel = play.world.clock().time - started;
    EXPECT_GE(firstWheel, 0.1 - 1e-6);
    EXPECT_LE(firstWheel, 0.1 + 1 / 60.0 + 1e-6);

    pw::Handle<WheelController> first(play.wheel());
    const double cleared = clearOneThrowWheel(play);
    EXPECT_EQ(play.wheel(), first.get()) << "the next wheel waits";
    ASSERT_TRUE(play.runUntil([&] { return play.wheel() != first.get(); }, 1));
    const double next = play.world.clock().time - cleared;
    EXPECT_GE(next, 0.25 - 1e-6);
    EXPECT_LE(next, 0.25 + 1 / 60.0 + 1e-6);
}

TEST(LevelFlow, OnlyTapsBelowTheLineThrow) {
    // Screens whose height divides by 1.3 put a whole pixel row on the line.
    for (const float height : {1280.f, 1300.f, 650.f}) {
        SCOPED_TRACE(height);
        PlayScene play;
        play.world.input().setScreenSize({720, height});
        play.start(levelOf({ordinaryWheel(2)}));
        ASSERT_TRUE(play.ready());
        // The first pixel row at or above height ÷ 1.3: exactly on it where it divides.
        const float line = float(std::ceil(double(height) * 10 / 13));
        pw::GameObject* pin = play.flow().waitingPin();
        play.tap(line);
        EXPECT_FALSE(pin->getComponent<PinHandler>()->enabled()) << "a tap on the line is ignored";
        play.tap(line + 200);
        EXPECT_FALSE(pin->getComponent<PinHandler>()->enabled()) << "a tap above it too";
        play.tap(line - 1);
        EXPECT_TRUE(pin->getComponent<PinHandler>()->enabled()) << "one pixel lower throws";
        EXPECT_EQ(SavedState::get(Keys::FirstTimeTutorial), 1);
    }
}

TEST(LevelFlow, BodyLayersRiseAfterTheSecondFourthFifthAndSixthOfSixWheels) {
    PlayScene play;
    play.start(levelOf(std::vector<WheelProprties>(6, oneThrowWheel())));
    play.frame();
    EXPECT_EQ(play.flow().WheelArray, (std::vector<int>{2, 2, 1, 1}));
    const int expectedRaised[6] = {0, 1, 1, 2, 3, 4};
    for (int cleared = 1; cleared <= 6; ++cleared) {
        SCOPED_TRACE(cleared);
        clearOneThrowWheel(play);
        play.frame();
        EXPECT_EQ(play.flow().raisedLayers(), expectedRaised[cleared - 1]);
        // A layer is drawn from the frame it starts to rise; till then it
        // sits inside layer 0 and is not drawn.
        auto drawn = [&](int layer) {
            return play.wheel()->Wheels[size_t(layer)]->getComponent<pw::MeshRenderer>()->enabled();
        };
        for (int layer = 1; layer <= 4; ++layer) EXPECT_EQ(drawn(layer), layer <= expectedRaised[cleared - 1]);
        if (cleared < 6) {
            // The next wheel shows the layers raised so far.
            ASSERT_TRUE(play.runUntil([&] { return GameLevelState::currentSubLevel == cleared + 1; }, 1));
            play.seconds(0.6f);
            for (int layer = 1; layer <= 4; ++layer) {
                const bool raised = layer <= expectedRaised[cleared - 1];
                EXPECT_EQ(play.wheel()->Wheels[size_t(layer)]->transform().localPosition().y > 0.2f, raised)
                    << "layer " << layer;
                EXPECT_EQ(drawn(layer), raised) << "layer " << layer;
            }
        }
    }
}

TEST(LevelFlow, LayerSlotsSpreadTheSubLevelsOverFourLayers) {
    const struct {
        int subLevels;
        std::vector<int> slots;
    } cases[] = {{1, {1}}, {3, {1, 1, 1}}, {6, {2, 2, 1, 1}}, {9, {3, 2, 2, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subLevels);
        PlayScene play;
        play.start(levelOf(std::vector<WheelProprties>(size_t(c.subLevels), ordinaryWheel(1))));
        play.frame();
        EXPECT_EQ(play.flow().WheelArray, c.slots);
    }
}

TEST(LevelFlow, WinningTheLastAuthoredLevelUnlocksTheEndAndSavesProgress) {
    PlayScene play;
    play.start(levelOf({oneThrowWheel()}), 180);
    EXPECT_EQ(GameLevelState::currentLevel, 180);
    clearOneThrowWheel(play);
    ASSERT_TRUE(play.runUntil([&] { return play.flow().gameOverHappened(); }, 1));
    EXPECT_EQ(Prefs::unlockedLevel(), 181);
    EXPECT_EQ(Prefs::playedLevel(), 181);
    EXPECT_EQ(SavedState::get(Keys::UnLockLevel(181)), 1);
    EXPECT_EQ(SavedState::get(Keys::LevelCompleted), "YES");
    // What was saved is in the store, not only in the cache.
    EXPECT_EQ(play.stores.encrypted().getInt("unlocked_level"), 181);
    // Taps are ignored from now on; the layers fall and the camera heads for the box.
    EXPECT_EQ(play.flow().waitingPin(), nullptr);
    play.seconds(1);
    EXPECT_FALSE(play.flow().Animatedwheels.empty());
}

TEST(LevelFlow, WinningWithEveryLevelUnlockedKeepsTheUnlockedLevelAndCountsThePlayedOne) {
    PlayScene play;
    play.writeLevel(180, levelOf({oneThrowWheel()}));
    for (int n = 1; n < 180; ++n) play.writeLevel(n, levelOf({oneThrowWheel()}));
    Prefs::setUnlockedLevel(181);
    Prefs::setPlayedLevel(200);
    play.world.loadSceneNow(kGamePlaySceneName);
    EXPECT_GE(GameLevelState::currentLevel, 1);
    EXPECT_LE(GameLevelState::currentLevel, 180);
    clearOneThrowWheel(play);
    ASSERT_TRUE(play.runUntil([&] { return play.flow().gameOverHappened(); }, 1));
    EXPECT_EQ(Prefs::unlockedLevel(), 181);
    EXPECT_EQ(Prefs::playedLevel(), 201);
}
