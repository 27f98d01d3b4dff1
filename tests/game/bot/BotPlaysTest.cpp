// The bot in the real play scene, headless: it reads the wheel and throws
// only by pressing the pointer, and clears hard wheels of every kind without
// losing a heart.
#include "game/bot/Bot.h"
#include "game/play/PlayFixture.h"

#include "engine/time/Random.h"
#include "engine/ui/Text.h"
#include "game/bot/BotRunner.h"
#include "game/play/ObstacleController.h"

namespace {

using playtest::PlayScene;

// What one attempt came to. `cleared` stays false unless the game itself ended with a win, and
// `heartsLost` is -1 when no GamePlayHandler was left to ask.
struct Played {
    bool cleared = false;
    Bot::Stats stats;
    int heartsLost = 0;
    size_t obstacleRings = 0;  // the most rings turning at once
};

/// Plays one attempt of `level` with the bot.
Played play(const LevelData& level, uint32_t seed) {
    PlayScene scene;
    // Seeding comes before start(), so random draws made while the level is set up follow from
    // `seed` as well as those made during play.
    pw::Random::seed(seed);
    scene.start(level);
    Bot bot(scene.world);
    Played out;
    // At most 60 * 180 = 10800 frames, three minutes at 60 frames a second. An attempt that runs
    // out of frames is reported as not cleared.
    for (int frame = 0; frame < 60 * 180; ++frame) {
        // The bot has to act before the frame, so that the scene sees its press in that same
        // frame, and look again afterwards, when the result is there.
        bot.beforeFrame();
        scene.frame();
        bot.afterFrame();
        // The count is taken after every frame and only its maximum kept, because rings come and
        // go with their wheels and the last frame may show none.
        out.obstacleRings =
            std::max(out.obstacleRings, scene.world.findObjectsOfType<ObstacleController>().size());
        // Game over alone does not tell a win from a loss; the sub-level does, and 0 counts as a
        // loss. The instance is tested first because flow() is only wanted once the level handler
        // exists.
        if (Levelhandler::_Instance && scene.flow().gameOverHappened()) {
            out.cleared = GameLevelState::currentSubLevel != 0;
            break;
        }
        // The revive screen would wait for a choice the bot does not make here, so the attempt
        // ends at it, uncleared.
        if (scene.registry()._GameScreens.Revive && scene.registry()._GameScreens.Revive->activeSelf()) break;
    }
    out.stats = bot.stats();
    // With -1 for a missing handler, a check for 0 hearts lost fails instead of passing on a value
    // nobody read.
    out.heartsLost = GamePlayHandler::Instance ? scene.hud().PlayerHearts : -1;
    return out;
}

// Both timing fields are written even when left at their defaults, so whatever ordinaryWheel()
// chose for them does not survive.
WheelProprties wheel(int kind, float speed, float reversal = 0, const char* slowDowns = "0") {
    WheelProprties w = playtest::ordinaryWheel(kind, speed);
    w.RepeatingtimeToChangeDirection = reversal;
    w.StayIdleRangeTime = slowDowns;
    return w;
}

TEST(BotPlays, ClearsHardWheelsOfEveryKindWithoutAFailure) {
    struct Case {
        const char* what;
        WheelProprties wheel;
    };
    std::vector<Case> cases;
    cases.push_back({"fast 6 parts reversing every 1.5 s", wheel(1, 165, 1.5f)});
    cases.push_back({"16 parts with slow-downs and reversals", wheel(4, 95, 2.5f, "3-5")});
    {
        WheelProprties w = wheel(3, 100, 2.5f);
        w.Colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
        cases.push_back({"12 parts in four colours", w});
    }
    {
        WheelProprties w = wheel(4, 90, 3, "3-5");
        w.PrePinsCount = 7;
        cases.push_back({"16 parts with seven pins already in", w});
    }
    {
        WheelProprties w = wheel(2, 110, 2.5f);
        w.PinHitCount = 10;
        cases.push_back({"hit-count wheel of 10 landings", w});
    }
    cases.push_back({"removing wheel of 8 parts", wheel(6, 130, 2.5f)});
    for (const Case& c : cases) {
        const Played p = play(playtest::levelOf({c.wheel}), 11);
        EXPECT_TRUE(p.cleared) << c.what;
        EXPECT_EQ(p.stats.failures, 0) << c.what;
        EXPECT_EQ(p.heartsLost, 0) << c.what;
        // Without a landing, the zero failures and zero hearts above would prove nothing.
        EXPECT_GT(p.stats.landings, 0) << c.what;
    }
}

TEST(BotPlays, ThreadsBetweenTurningObstacleRings) {
    WheelProprties w = wheel(2, 60, 3);
    w._InnerObstacles.Obstacleid = 1;
    // Three obstacles 120 apart make 360, as do the two at 180 in the outer ring, so both rings
    // are evenly spread.
    w._InnerObstacles._totalNumberofObs = 3;
    w._InnerObstacles.SpaceAmongObs = 120;
    w._InnerObstacles.ObstacleSpeedRange = "30-70";
    w._InnerObstacles.RepeatingTimeToChangeDirection = "2-3";
    w._InnerObstacles.WaitingTime = "1";
    w._InnerObstacles.RepeatingIntervalsForWaitTime = "4";
    w._OuterObstacles.Obstacleid = 3;
    w._OuterObstacles._totalNumberofObs = 2;
    w._OuterObstacles.SpaceAmongObs = 180;
    w._OuterObstacles.ObstacleSpeedRange = "40";
    w._OuterObstacles.RepeatingTimeToChangeDirection = "2";
    for (uint32_t seed : {3u, 4u}) {
        const Played p = play(playtest::levelOf({w, w}), seed);
        // The level holds the wheel twice, so a maximum of exactly 2 also shows that the first
        // wheel's rings were never counted together with the second's.
        EXPECT_EQ(p.obstacleRings, 2u) << "seed " << seed;
        EXPECT_TRUE(p.cleared) << "seed " << seed;
        EXPECT_EQ(p.stats.failures, 0) << "seed " << seed;
    }
}

TEST(BotPlays, PressesNothingWhileTheAutoHitPowerUpRuns) {
    PlayScene scene;
    pw::Random::seed(5);
    scene.start(playtest::levelOf({wheel(2, 60)}));
    ASSERT_TRUE(scene.ready());
    Bot bot(scene.world);
    auto pressesIn = [&](int frames) {
        int presses = 0;
        for (int i = 0; i < frames; ++i) {
            bot.beforeFrame();
            // Read between the bot's move and the scene's frame, so what is counted is the press
            // the bot has just made.
            presses += scene.world.input().pointerPressed() ? 1 : 0;
            scene.frame();
            bot.afterFrame();
        }
        return presses;
    };
    // The power-up throws for the player: the bot keeps its hands off.
    scene.flow()._hasPowerupEnabled = true;
    EXPECT_EQ(pressesIn(120), 0);
    scene.flow()._hasPowerupEnabled = false;
    // The same bot over the same number of frames must press now, which shows that the zero above
    // came from the power-up and not from a bot that never throws.
    EXPECT_GE(pressesIn(120), 1);
    EXPECT_EQ(bot.stats().failures, 0);
}

}  // namespace

TEST(BotPlays, ALevelPlayedOnItsOwnShowsItsNumberInTheLevelDots) {
    PlayScene scene;
    scene.writeLevel(71, playtest::levelOf({wheel(2, 30)}));
    Prefs::setUnlockedLevel(1);
    Prefs::setPlayedLevel(1);
    auto numberOn = [](const pw::Handle<pw::GameObject>& dot) -> std::string {
        if (!dot || dot->transform().childCount() == 0) return "<none>";
        const auto* text = dot->transform().child(0)->gameObject().getComponent<pw::ui::Text>();
        return text ? text->text : "<none>";
    };
    std::string left, right;
    int frames = 0;
    BotRunner runner(
        scene.world,
        [&] {
            scene.frame();
            // The handler may not exist in every frame, so the strings keep the last reading taken
            // while it did.
            if (GamePlayHandler* hud = GamePlayHandler::Instance.get()) {
                left = numberOn(hud->LeftlevelIndicator);
                right = numberOn(hud->RightlevelIndicator);
            }
            // Counting before comparing makes calls 1 to 29 return true and the 30th false, so the
            // scene runs 30 frames.
            return ++frames < 30;  // then the window closes
        },
        RunnerOptions{});
    runner.playLevel(71);
    EXPECT_EQ(GameLevelState::currentLevel, 71);
    EXPECT_EQ(left, "71");
    EXPECT_EQ(right, "72");
}
