// The daily gift in the real main menu, headless, against a loopback clock
// the test sets: the first window, the countdown, the press before and after
// the end, the gift itself, and answers that are not a date-time.
#include "engine/net/Reachability.h"
#include "engine/object/World.h"
#include "engine/platform/Script.h"
#include "engine/platform/base/Log.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/DailyEventTimer.h"
#include "game/meta/GiftCollectionScreen.h"
#include "game/meta/ServerTime.h"
#include "game/meta/TimeManager.h"
#include "game/screens/MainMenuManager.h"

#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using servertime::fromCivil;
using servertime::Ticks;
constexpr Ticks kSecond = servertime::kTicksPerSecond;

/// A loopback clock whose answer the test chooses.
class TestClock {
  public:
    // Binds before the thread starts, so url() has its port as soon as the constructor returns.
    // The wait that follows keeps a test from asking before the server listens.
    TestClock() {
        // The handler runs on the server's side while the test changes the answer from its own
        // thread, so both take the lock.
        server_.Get("/time", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.set_content(answer_, "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return, which lets join() finish. Without the join,
    // destroying a running std::thread would end the program.
    ~TestClock() {
        server_.stop();
        thread_.join();
    }
    void answer(std::string body) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(body);
    }
    void at(Ticks t) { answer(servertime::formatAnswer(t)); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/time"; }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string answer_ = "2026-12-24/10:00:00";
};

const Ticks kNoon = fromCivil(2026, 12, 24, 12, 0, 0);

// The real main menu with both clocks at noon, each under the test's control. The hooks it
// installs are global, so two of these must not live at the same time. The members' order makes
// the folder and the loopback clock outlive the app.
struct Menu {
    TestClock clock;
    pwtest::TempFolder folder;
    std::unique_ptr<pw::App> app;
    // Read through the hook at each call, and it moves only when a test assigns it. Frames do not
    // advance it.
    Ticks device = kNoon;

    explicit Menu(bool online = true) {
        clock.at(kNoon);
        servertime::setDeviceClock([this] { return device; });
        app = pwtest::openApp("MainMenuScene", folder.file("data"), true);
        pw::setReachabilityOverride(online);  // after the app's own --network
        // The app has to be open by now, because sharedInstance is dereferenced here. No frame has
        // run yet, so a test can still change the answer or store a window before the timer's
        // first run.
        TimeManager::sharedInstance->url = clock.url();
    }
    ~Menu() {
        // The app goes first, while the hook that reads `device` is still in place. Both overrides
        // are then cleared so that the next test does not inherit them.
        app.reset();
        servertime::setDeviceClock({});
        pw::setReachabilityOverride(std::nullopt);
    }
    pw::World& world() { return app->world(); }
    void frames(int n) {
        // Steps are a fixed 1/60 s, so 60 frames are one second of game time however long they
        // really take.
        for (int i = 0; i < n; ++i) world().runFrame(1 / 60.f);
    }
    /// Runs frames, letting the loopback server answer, until `done` holds.
    bool until(const std::function<bool()>& done) {
        // The limit is real time, because the server answers in real time. The condition is tested
        // before the first frame, so none runs if it already holds. The number of frames used
        // varies from run to run, so exact frame counts should start after this returns.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    DailyEventTimer& timer() { return *DailyEventTimer::Instance; }
    std::string label() { return timer().timeLabel->text; }
    bool buttonOn() { return timer().timerButton->interactable(); }
    bool giftShown() { return MainMenuManager::Instance->_PoPUpScreens.GiftCollectionScreen->activeSelf(); }
    /// Stores a window ending at `end` on the server clock.
    void storeWindow(Ticks end) {
        // The start is derived from the end: an end of 11:59:59 gives a start of 08:59:59 with the
        // three-hour window. FirstTimeChecker is set to 1 as well, the value a real start leaves
        // once it has stored its window.
        SavedState::set(Keys::ServereventStartTime, servertime::toStored(end - DailyEventTimer::kWindow));
        SavedState::set(Keys::ServereventEndTime, servertime::toStored(end));
        SavedState::set(Keys::eventEndTime, servertime::toStored(end));
        SavedState::set(Keys::FirstTimeChecker, 1);
    }
    bool press(const std::string& name) {
        // The result says whether the button took the press. The frame runs either way, so that
        // what the press set off can begin.
        const bool pressed = pw::AutomationHooks::current().pressButton(name);
        frames(1);
        return pressed;
    }
    /// A window that ended a second ago, then a press of the gift's button:
    /// the gift screen, once it shows (null if it never does).
    GiftCollectionScreen* openGift() {
        storeWindow(kNoon - kSecond);
        // The steps run in order and stop at the first that fails. The second wait is needed
        // because the gift shows only after the server has answered the press.
        if (!until([&] { return label() == "READY!"; }) || !press("DailyGift") || !until([&] { return giftShown(); }))
            return nullptr;
        return MainMenuManager::Instance->_PoPUpScreens.GiftCollectionScreen->getComponent<GiftCollectionScreen>();
    }
    /// The next window, started from the server's answer `server`.
    void expectWindowFrom(Ticks server) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(until([&] { return SavedState::get(Keys::FirstTimeChecker) == 1; }));
        EXPECT_EQ(servertime::parseStored(SavedState::get(Keys::ServereventEndTime)), server + DailyEventTimer::kWindow);
    }
};

TEST(ServerTime, ReadsTheServersFormAndRefusesTheRest) {
    struct Case {
        std::string body;
        std::optional<Ticks> expected;
    };
    // These cover the edges of the form: 29 February passes in 2024 and fails in 2023, hour 24 and
    // month 13 are out of range, and a date alone means midnight. A trailing newline is accepted,
    // while any other text around the date-time is refused.
    const Case cases[] = {
        {"2026-12-24/13:05:09", fromCivil(2026, 12, 24, 13, 5, 9)},
        {"2024-02-29/00:00:00\n", fromCivil(2024, 2, 29, 0, 0, 0)},
        {"2026-1-2/3:04:05", fromCivil(2026, 1, 2, 3, 4, 5)},
        {"2026-12-24", fromCivil(2026, 12, 24, 0, 0, 0)},
        {"", std::nullopt},
        {"hello", std::nullopt},
        {"2023-02-29/10:00:00", std::nullopt},
        {"2026-12-24/24:00:00", std::nullopt},
        {"2026-13-01/10:00:00", std::nullopt},
        {"2026-12-24/10:00:00 and more", std::nullopt},
        {"<html>2026-12-24/10:00:00</html>", std::nullopt},
        {std::string(100, '1'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(servertime::parseDateTime(servertime::rewriteAnswer(c.body)), c.expected);
    }
    // Month, day, hour, minute and second are all single digits here, so the expected text also
    // proves the zero padding.
    const Ticks t = fromCivil(2031, 7, 9, 8, 7, 6);
    EXPECT_EQ(servertime::formatAnswer(t), "2031-07-09/08:07:06");
    EXPECT_EQ(servertime::parseStored(servertime::toStored(t)), t);
    for (const std::string bad : {"", "-5", "12x", "99999999999999999999999"}) EXPECT_FALSE(servertime::parseStored(bad));
}

TEST(DailyGift, AFirstOnlineStartStoresAThreeHourWindowAndShowsIt) {
    Menu m;
    ASSERT_TRUE(m.until([&] { return SavedState::get(Keys::FirstTimeChecker) == 1; }));
    EXPECT_EQ(servertime::parseStored(SavedState::get(Keys::ServereventStartTime)), kNoon);
    // Three hours are written out instead of using kWindow, so a changed constant fails here.
    EXPECT_EQ(servertime::parseStored(SavedState::get(Keys::ServereventEndTime)), kNoon + 3 * 3600 * kSecond);
    EXPECT_EQ(SavedState::get(Keys::eventEndTime), SavedState::get(Keys::ServereventEndTime));
    m.frames(1);
    EXPECT_EQ(m.label(), "03:00:00");
    EXPECT_FALSE(m.buttonOn());
    // 61 frames are just over one second, enough to cross one second of the countdown and too few
    // to cross two.
    m.frames(61);
    EXPECT_EQ(m.label(), "02:59:59");
}

TEST(DailyEventTimer, FormatsHoursMinutesAndSeconds) {
    Menu m;
    EXPECT_EQ(m.timer().GetRemainingTime(3 * 3600 * 1000.0), "03:00:00");
    EXPECT_EQ(m.timer().GetRemainingTime(90 * 60 * 1000.0), "01:30:00");
    // Part of a second rounds up, so 999 ms still reads as one second and zero is not shown while
    // time remains.
    EXPECT_EQ(m.timer().GetRemainingTime(999), "00:00:01");
    EXPECT_EQ(m.timer().Timeformat, "00:00:01");
}

TEST(DailyGift, NinetyMinutesLeftCountsDownToReady) {
    Menu m;
    m.storeWindow(kNoon + 90 * 60 * kSecond);  // the timer's first run measures it
    ASSERT_TRUE(m.until([&] { return m.label() == "01:30:00"; }));
    EXPECT_FALSE(m.buttonOn());
    // 10 ms are left and a frame takes about 16.7 ms, so one frame passes the end.
    m.timer().tcounter = 10;  // the last frame of the window
    m.frames(1);
    EXPECT_EQ(m.label(), "READY!");
    EXPECT_TRUE(m.buttonOn());
}

TEST(DailyGift, APressOneSecondBeforeTheEndKeepsTheGiftClosed) {
    Menu m;
    m.storeWindow(kNoon + kSecond);
    m.frames(1);
    m.timer().timerButton->setInteractable(true);  // as if it read READY! offline
    ASSERT_TRUE(m.press("DailyGift"));
    ASSERT_TRUE(m.until([&] { return m.label() == "00:00:01"; }));
    // Half a second for a gift opened by mistake to show itself.
    m.frames(30);
    EXPECT_FALSE(m.giftShown());
    EXPECT_TRUE(MainMenuManager::Instance->_PoPUpScreens.MainMenu->activeSelf());
}

TEST(DailyGift, AfterTheEndTheGiftPaysAndANewWindowStarts) {
    Menu m;
    const int before = SavedState::get(Keys::TotalCoins);
    GiftCollectionScreen* shown = m.openGift();
    ASSERT_TRUE(shown);
    auto& gift = *shown;
    EXPECT_GE(gift.RandomValue, 50);
    EXPECT_LE(gift.RandomValue, 99);
    EXPECT_EQ(gift.GiftCollectionScreenText->text, "You Got " + std::to_string(gift.RandomValue) + " Coins !");
    // 40 frames are about 0.67 s: the coin pictures are all out, but the payment is still to come.
    m.frames(40);
    EXPECT_EQ(int(gift.TempCoins.size()), GiftCollectionScreen::kCoinPictures);
    EXPECT_EQ(gift.CoinHolder->transform().childCount(), GiftCollectionScreen::kCoinPictures);
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), before);  // paid at 2 s
    // This makes 130 frames, about 2.17 s: past the payment, but before the screen closes.
    m.frames(90);
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), before + gift.RandomValue);
    EXPECT_TRUE(m.giftShown());
    // The clock moves before the screen closes because the next window is measured from the answer
    // fetched then. It should end at 15:00:10.
    m.clock.at(kNoon + 10 * kSecond);
    m.frames(20);  // 2.3 s after it showed
    EXPECT_FALSE(m.giftShown());
    EXPECT_TRUE(MainMenuManager::Instance->_PoPUpScreens.MainMenu->activeSelf());
    m.expectWindowFrom(kNoon + 10 * kSecond);
}

TEST(DailyGift, TheBackKeyPaysTheGiftAtOnceAndClosesIt) {
    Menu m;
    const int before = SavedState::get(Keys::TotalCoins);
    GiftCollectionScreen* shown = m.openGift();
    ASSERT_TRUE(shown);
    const int gift = shown->RandomValue;
    m.frames(30);  // half a second in, well before it pays by itself
    m.world().input().key(pw::Key::Back);
    m.frames(1);
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), before + gift) << "paid with the press";
    m.clock.at(kNoon + 10 * kSecond);
    m.frames(30);
    EXPECT_FALSE(m.giftShown());
    EXPECT_TRUE(MainMenuManager::Instance->_PoPUpScreens.MainMenu->activeSelf());
    EXPECT_FALSE(m.world().find("QuitPromptCanvas/QuitPrompt")) << "one press leaves one screen";
    m.expectWindowFrom(kNoon + 10 * kSecond);
    // With the frames above, this is about four seconds since the gift showed, well past the 2 s
    // payment.
    m.frames(180);  // past the moment it would have paid by itself
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), before + gift) << "paid once";
}

TEST(DailyGift, BadAnswersStoreNothingAndLogOneLine) {
    // The third body has the right shape but names a day that does not exist. The last is far
    // longer than a date-time, so the trace below is cut to 20 characters.
    for (const std::string& body : std::vector<std::string>{"", "not a date", "2026-02-30/10:00:00", std::string(4000, '7')}) {
        SCOPED_TRACE(body.substr(0, 20));
        Menu m;
        m.clock.answer(body);
        int lines = 0;
        pw::log::setSink([&](pw::log::Level, std::string_view text) {
            if (text.find("server time") != std::string_view::npos) ++lines;
        });
        ASSERT_TRUE(m.until([&] { return lines > 0; }));  // the timer's first run asks
        // A few more frames give a repeated line the chance to appear before the count is checked.
        m.frames(5);
        pw::log::setSink({});
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(SavedState::get(Keys::FirstTimeChecker), 0);
        EXPECT_EQ(SavedState::get(Keys::ServereventEndTime), "");
        EXPECT_EQ(m.label(), "GIFT");
    }
}

TEST(DailyGift, APressThatGetsNoReadableTimeSaysWhyAndKeepsTheWindow) {
    struct Case {
        const char* name;
        bool reachable;
        const char* answer;
        const char* told;
    };
    for (const Case c : {Case{"out of reach", false, "", DailyEventTimer::kClockUnreachable},
                         Case{"not a time", true, "soon", DailyEventTimer::kClockUnreadable}}) {
        SCOPED_TRACE(c.name);
        Menu m;
        m.storeWindow(kNoon - kSecond);
        ASSERT_TRUE(m.until([&] { return m.label() == "READY!"; }));
        const std::string end = SavedState::get(Keys::ServereventEndTime);
        // The answer is spoiled only after READY! shows, so the failure belongs to the press. In
        // the first case the network still counts as online, so it is the request itself that
        // fails.
        if (c.reachable)
            m.clock.answer(c.answer);
        else
            TimeManager::sharedInstance->url = "http://127.0.0.1:1/time";  // nothing listens there
        ASSERT_TRUE(m.press("DailyGift"));
        pw::GameObject& notice = *m.timer().clockNotice;
        ASSERT_TRUE(m.until([&] { return notice.activeSelf(); }));
        EXPECT_EQ(m.timer().clockNoticeText->text, c.told);
        EXPECT_FALSE(MainMenuManager::Instance->_PoPUpScreens.MainMenu->activeSelf());
        EXPECT_FALSE(m.giftShown());
        EXPECT_EQ(SavedState::get(Keys::ServereventEndTime), end) << "the window waits for a good answer";
        ASSERT_TRUE(m.press("Close"));
        m.frames(30);
        EXPECT_FALSE(notice.activeSelf());
        EXPECT_TRUE(MainMenuManager::Instance->_PoPUpScreens.MainMenu->activeSelf());
        // Still READY!, so the player can press again once the clock answers.
        EXPECT_EQ(m.label(), "READY!");
    }
}

TEST(DailyGift, APressWithNoWindowKeptStartsTheCountdown) {
    Menu m;
    m.clock.answer("not a date");  // the first start finds no time to start a window from
    m.frames(30);
    ASSERT_EQ(SavedState::get(Keys::FirstTimeChecker), 0);
    ASSERT_EQ(m.label(), "GIFT");
    m.clock.at(kNoon);
    // With no window stored, the same button starts one instead of opening the gift.
    ASSERT_TRUE(m.press("DailyGift"));
    ASSERT_TRUE(m.until([&] { return m.label() == "03:00:00"; }));
    EXPECT_EQ(servertime::parseStored(SavedState::get(Keys::ServereventEndTime)), kNoon + DailyEventTimer::kWindow);
    EXPECT_FALSE(m.buttonOn());
    EXPECT_FALSE(m.giftShown());
}

// The inner block destroys the first menu before the second is made. Otherwise its destructor
// would clear the device clock and reachability override the second one relies on.
TEST(DailyGift, OfflineWithAWindowKeepsCountingOnTheDeviceClock) {
    {
        Menu m(false);
        m.storeWindow(kNoon + 3600 * kSecond);
        m.frames(2);
        EXPECT_EQ(m.label(), "01:00:00");
    }
    Menu m(false);
    m.storeWindow(kNoon - kSecond);
    m.frames(2);
    EXPECT_EQ(m.label(), "READY!");
    ASSERT_TRUE(m.press("DailyGift"));  // no network: the notice, never the gift
    m.frames(30);
    EXPECT_FALSE(m.giftShown());
    EXPECT_TRUE(m.world().find("Canvas/InternectCheckingScreen")->activeSelf());
}

}  // namespace
