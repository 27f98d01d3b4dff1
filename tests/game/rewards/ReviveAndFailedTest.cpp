// The screens after a failed attempt, played as a player would: the revive
// offer with its countdown and video, and the failed screen's retry, skip
// and home.
#include "game/play/PlayFixture.h"

#include "engine/store/Sqlite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/bridge/ExternalInterfaceHandler.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/screens/ReviveHandler.h"

#include <algorithm>
#include <array>

using namespace playtest;

namespace {

using Answers = ExternalInterfaceHandler::SimulatedAnswers;

/// Presses the active button named `name`; false when there is none to press.
bool press(pw::World& world, const char* name) {
    pw::GameObject* object = world.find(name);
    auto* button = object ? object->getComponent<pw::ui::Button>() : nullptr;
    return button && button->press();
}

// Matches the start of a request, so extra arguments after `request` still count:
// "Show_FullScreen_Ads" also finds a line where more text follows it.
int requestsOf(const coretest::LogCapture& log, const char* request) {
    return int(std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
        return line.find(std::string(".....Editor Mode....") + request) != std::string::npos;
    }));
}

// Plays one attempt up to its failure. The simulated video answer is static and would carry over
// into later tests, so the destructor puts it back to Watch, even when an ASSERT leaves the test
// early.
struct Failing {
    PlayScene play;
    coretest::LogCapture log;
    ~Failing() { ExternalInterfaceHandler::simulatedAnswers = Answers::Watch; }

    GameManager::GameScreens& screens() { return play.registry()._GameScreens; }
    ReviveHandler& revive() { return *screens().Revive->getComponent<ReviveHandler>(); }

    /// A six-part wheel with `prePins` pins in: three failures offer the
    /// revive when at least three parts hold pins.
    void start(int prePins = 3) {
        // Only the first wheel gets `prePins`; the second keeps the level from being a one-wheel
        // level. An ASSERT in these helpers returns from the helper alone, and the calling test
        // carries on after it.
        WheelProprties w = ordinaryWheel(1, 40);
        w.PrePinsCount = prePins;
        play.start(levelOf({w, ordinaryWheel(1, 40)}));
        ASSERT_TRUE(play.ready());
    }
    // A failure is a pin thrown at a part that already holds one. heldPart() is negative when no
    // part does, so at least one pin must be in the wheel.
    void fail() {
        const int held = play.heldPart();
        ASSERT_GE(held, 0);
        play.hit(held);
    }
    void failThreeTimes() {
        for (int i = 0; i < 3; ++i) {
            fail();
            // After the first and second failure the next throw has to wait for a new pin. After
            // the third no new pin is waited for, as one of the two screens follows instead.
            if (i < 2) {
                ASSERT_TRUE(play.runUntil([&] { return play.flow().waitingPin() != nullptr; }, 1));
            }
        }
        // Up to the frame the revive offer or the failed screen appears.
        ASSERT_TRUE(play.runUntil([&] { return screens().Revive->activeSelf() || screens().Levelfailed->activeSelf(); }, 1));
    }
};

}  // namespace

TEST(AfterFailure, TheCountdownReadsWholeSecondsAndRunningOutLeadsToTheFailedScreen) {
    Failing f;
    f.start();
    f.failThreeTimes();
    ASSERT_TRUE(f.screens().Revive->activeSelf());
    EXPECT_EQ(f.play.flow().waitingPin(), nullptr) << "the waiting pin went with the offer";
    ReviveHandler& offer = f.revive();
    EXPECT_EQ(offer.TimerText->text, "5 SEC");
    f.play.seconds(0.3f);
    // The text drops the fraction: after 0.3 s the slider stands at 4.7 and the text already reads
    // 4.
    EXPECT_EQ(offer.TimerText->text, "4 SEC");
    EXPECT_NEAR(offer.Slider->value(), 4.7f, 0.02f);
    EXPECT_FALSE(f.play.wheel()->enabled()) << "the wheel waits";
    ASSERT_TRUE(f.play.runUntil([&] { return offer.leaving(); }, 5));
    EXPECT_EQ(offer.TimerText->text, "0 SEC");
    EXPECT_FALSE(f.screens().Levelfailed->activeSelf()) << "the offer's screen leaves first";
    ASSERT_TRUE(f.play.runUntil([&] { return f.screens().Levelfailed->activeSelf(); }, 0.5f));
    // The offer is checked one frame later, as it need not be closed yet in the very frame the
    // failed screen appears.
    f.play.frame();
    EXPECT_FALSE(f.screens().Revive->activeSelf());
    EXPECT_EQ(SavedState::get(Keys::GameOver), 1);
    EXPECT_TRUE(f.play.flow().gameOverHappened());
}

TEST(AfterFailure, CloseAndAVideoNotWatchedToTheEndGiveUpTheOffer) {
    const struct {
        const char* what;
        Answers answers;
        const char* button;
        // Close needs only the half second the offer takes to leave. The video cases allow 5.5 s,
        // which leaves room for the whole five-second countdown to run out first.
        float within;  // seconds until the failed screen
    } cases[] = {
        {"Close", Answers::Watch, "Close", 0.5f},
        {"a video closed early", Answers::Skip, "WatchVideo", 5.5f},
        {"no video to show", Answers::Fail, "WatchVideo", 5.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Failing t;  // a fresh scene each
        t.start();
        t.failThreeTimes();
        // Set before the press, because pressing WatchVideo is what asks for the video. Each
        // round's Failing resets it again when it is destroyed.
        ExternalInterfaceHandler::simulatedAnswers = c.answers;
        ASSERT_TRUE(press(t.play.world, c.button));
        t.play.frame();
        // Checked right after the answer and again once the failed screen is up, so a revive
        // granted late would be caught too.
        EXPECT_FALSE(t.play.registry().HasReviveUsed);
        ASSERT_TRUE(t.play.runUntil([&] { return t.screens().Levelfailed->activeSelf(); }, c.within));
        EXPECT_FALSE(t.play.registry().HasReviveUsed) << "no revive";
        EXPECT_EQ(t.play.flow().waitingPin(), nullptr);
    }
}

TEST(AfterFailure, AWatchedVideoRevivesWithANewPinAndTheNextFailureEndsTheAttempt) {
    Failing f;
    f.start();
    f.failThreeTimes();
    ASSERT_TRUE(press(f.play.world, "WatchVideo"));
    EXPECT_EQ(requestsOf(f.log, "Show_Video_Ads 1"), 1);
    EXPECT_TRUE(f.play.registry().HasReviveUsed);
    EXPECT_TRUE(f.play.wheel()->enabled()) << "turning again";
    ASSERT_NE(f.play.flow().waitingPin(), nullptr) << "a new pin at the launch point";
    auto* heart = f.play.hud().HeartsNormal->transform().child(0)->gameObject().getComponent<pw::ui::Image>();
    EXPECT_TRUE(heart->enabled()) << "the first heart is back";
    f.play.seconds(0.3f);
    EXPECT_FALSE(f.screens().Revive->activeSelf());
    EXPECT_FALSE(f.screens().Levelfailed->activeSelf());

    // One failure is enough now, where it took three before the revive.
    f.fail();
    f.play.frame();
    EXPECT_FALSE(f.screens().Revive->activeSelf()) << "one revive an attempt";
    EXPECT_TRUE(f.screens().Levelfailed->activeSelf());
}

TEST(AfterFailure, ThePinColumnStaysUnderTheReviveOfferAndLeavesWithTheFailedScreen) {
    // One pin is below the three parts a revive needs, so the failed screen comes directly. Three
    // pins bring the offer, which the test then has to close to reach the same screen.
    for (const int prePins : {1, 3}) {
        SCOPED_TRACE(prePins == 1 ? "straight to the failed screen" : "the offer closed");
        Failing f;
        f.start(prePins);
        const auto* column = f.play.world.find("PinsHolder")->getComponent<pw::ui::RectTransform>();
        f.failThreeTimes();
        if (prePins == 3) {
            ASSERT_TRUE(f.screens().Revive->activeSelf());
            f.play.seconds(1);
            // A left edge above 0 means the column is not cut off by the screen's left side. The
            // later check uses the right edge: at 0 or less, the whole column is outside.
            EXPECT_GT(column->screenRect().min.x, 0.f) << "on the screen: the attempt may go on";
            ASSERT_TRUE(press(f.play.world, "Close"));
            ASSERT_TRUE(f.play.runUntil([&] { return f.screens().Levelfailed->activeSelf(); }, 0.5f));
        }
        ASSERT_TRUE(f.screens().Levelfailed->activeSelf());
        f.play.seconds(1);
        EXPECT_LE(column->screenRect().max.x, 0.f) << "gone past the left edge, as after the last wheel";
    }
}

TEST(AfterFailure, EveryThirdRetryAsksForAnInterstitialAndTheCountIsSaved) {
    // The same object serves all three retries, so its log covers every request made, and start()
    // begins a new attempt after each reload.
    Failing f;
    std::vector<int> counts;
    for (int retry = 0; retry < 3; ++retry) {
        f.start(1);  // too few pins in for a revive: straight to the failed screen
        f.failThreeTimes();
        ASSERT_TRUE(f.screens().Levelfailed->activeSelf());
        ASSERT_TRUE(press(f.play.world, "Retry"));
        press(f.play.world, "Retry");  // a second press while it leaves changes nothing more
        // The handle becomes empty when its GameManager is destroyed, which is how the reload is
        // noticed. It has to be taken while the old scene is still there.
        pw::Handle<GameManager> before(&f.play.registry());
        ASSERT_TRUE(f.play.runUntil([&] { return !before; }, 0.5f)) << "the scene reloads";
        counts.push_back(SavedState::get(Keys::FullScreenAdsCount));
    }
    // The third retry sets the count back to 0 instead of 3, and it is the only one to ask for the
    // advertisement.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(requestsOf(f.log, "Show_FullScreen_Ads"), 1);
}

TEST(AfterFailure, SkipLevelGoesOnForFreeUpToTheLastLevel) {
    // With 4 unlocked the skip unlocks 5. With TOTALLEVELS unlocked the number has to stay as it
    // is, which is the std::min in `skipped`.
    for (const int unlocked : {4, GameLevelState::TOTALLEVELS}) {
        SCOPED_TRACE(unlocked);
        Failing t;
        t.start(1);
        Prefs::setUnlockedLevel(unlocked);
        Prefs::setPlayedLevel(7);
        SavedState::set(Keys::SkipLevel(GameLevelState::currentLevel), 1);
        // Kept in a local because the skip moves on to another level, while the hook and the last
        // check still need the key of the level that was skipped.
        const int level = GameLevelState::currentLevel;
        t.failThreeTimes();
        // What the saved game holds at each commit: the skip is saved in one.
        std::vector<std::array<int, 3>> commits;
        pw::sqlite::Database::setCommitHook([&](const std::string&) {
            commits.push_back({Prefs::unlockedLevel(), Prefs::playedLevel(), SavedState::get(Keys::SkipLevel(level))});
        });
        ASSERT_TRUE(press(t.play.world, "SkipLevel"));
        t.play.seconds(0.3f);
        pw::sqlite::Database::setCommitHook({});
        const std::array<int, 3> skipped = {std::min(unlocked + 1, GameLevelState::TOTALLEVELS), 8, 0};
        ASSERT_FALSE(commits.empty());
        // The first commit must already hold all three new values. Saved one at a time, it would
        // show a mix such as {5, 7, 1} instead of {5, 8, 0}.
        EXPECT_EQ(commits.front(), skipped);
        EXPECT_EQ(Prefs::unlockedLevel(), skipped[0]);
        EXPECT_EQ(Prefs::playedLevel(), skipped[1]);
        EXPECT_EQ(SavedState::get(Keys::SkipLevel(level)), skipped[2]);
    }
}
