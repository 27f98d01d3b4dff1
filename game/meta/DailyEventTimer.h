#pragma once
// DailyEventTimer: the gift window on the main menu. A window of three hours
// is started from the server's clock and kept in the saved keys; while it
// runs, `timeLabel` counts down ("02:59:59") and the gift button is off;
// when it has run out the label reads "READY!" and the button is on.
// Pressing the button asks the server again, and the gift screen opens only
// if the window has really ended on the server clock. The device clock only
// keeps the count going without a network.
//
// A press that gets no readable time from the server says so in a notice
// (the clock out of reach, or an answer that is no time); a press that finds
// no window kept (the server was out of reach when the menu opened) starts
// one, as the first start would have.
//
// CheckTime runs when the timer first runs (and after each gift).
#include "engine/object/World.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/meta/ServerTime.h"

#include <string>

class DailyEventTimer : public pw::Behaviour<DailyEventTimer> {
  public:
    static inline pw::Handle<DailyEventTimer> Instance;
    /// Length of a gift window.
    static constexpr servertime::Ticks kWindow = 3LL * 3600 * servertime::kTicksPerSecond;

    pw::Handle<pw::ui::Button> timerButton;
    pw::Handle<pw::ui::Text> timeLabel;
    /// The notice of a press that got no readable server time, and its text.
    pw::Handle<pw::GameObject> clockNotice;
    pw::Handle<pw::ui::Text> clockNoticeText;

    servertime::Ticks eventStartTime = 0;
    servertime::Ticks eventEndTime = 0;
    servertime::Ticks currentTime = 0;
    servertime::Ticks _remainingTime = 0;
    double tcounter = 0;  // milliseconds left
    std::string Timeformat;
    bool timerSet = false;
    bool countIsReady2 = false;

    void awake() override { Instance = pw::Handle<DailyEventTimer>(this); }
    void start() override { CheckTime(); }
    void update() override;

    /// Restores the stored window, or starts one when none is stored.
    void CheckTime();
    /// Measures the window against the server clock; with `isClicked`, opens
    /// the gift screen once it has ended.
    pw::Sequence CheckServerTime(bool isClicked);
    /// Starts a new window from the server clock.
    pw::Sequence SetServerTime();
    /// Shows the gift screen and turns the gift button off.
    void OnClickGiftButton();
    /// `x` milliseconds as "hh:mm:ss", seconds rounded up (also kept in Timeformat).
    std::string GetRemainingTime(double x);

    /// The notice's texts: the server did not answer, or its answer was no time.
    static constexpr const char* kClockUnreachable = "The gift's clock could not be reached. Try again in a moment.";
    static constexpr const char* kClockUnreadable = "The gift's clock sent a time that could not be read. Try again later.";

  private:
    void ShowReady();
    /// Starts a window of kWindow at `server` and stores it.
    void StartWindow(servertime::Ticks server);
    /// Shows the clock notice in the menu's place.
    void TellClockTrouble(bool answered);
};
