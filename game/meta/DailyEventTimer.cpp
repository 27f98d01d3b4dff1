/*
 * Keeps the gift countdown in step with a window that is stored in the saved keys. CheckTime
 * chooses by a saved flag and the network: check the stored window on the server clock, check it
 * on the device clock, or start a new one. These routes pass a running window to update through
 * eventStartTime, eventEndTime, currentTime and timerSet. update turns those into milliseconds
 * once, then counts down by frame time alone. The server sequences must wait for
 * TimeManager::getTime before they read its answer from _timeData.
 */
#include "game/meta/DailyEventTimer.h"

#include "engine/net/Reachability.h"
#include "engine/platform/base/Log.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/TimeManager.h"
#include "game/screens/MainMenuManager.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

using servertime::Ticks;

namespace {

constexpr const char* kReady = "READY!";

/// The server's answer from the last getTime, or nullopt (one log line when
/// an answer came but was not a date-time; getTime logs the rest).
std::optional<Ticks> serverAnswer() {
    TimeManager* tm = TimeManager::sharedInstance.get();
    if (!tm || tm->_timeData.empty()) return std::nullopt;
    const auto parsed = servertime::parseDateTime(tm->_timeData);
    if (!parsed) pw::log::warn("server time: \"{}\" is not a date-time", tm->_timeData);
    return parsed;
}

std::optional<Ticks> stored(const DateTimeKey& key) {
    const auto value = servertime::parseStored(SavedState::get(key));
    if (!value) pw::log::warn("daily gift: the stored {} is missing or unreadable", key.name);
    return value;
}

void show(const pw::Handle<pw::GameObject>& object, bool on) {
    if (pw::GameObject* g = object.get()) g->setActive(on);
}

}  // namespace

void DailyEventTimer::ShowReady() {
    if (pw::ui::Button* b = timerButton.get()) b->setInteractable(true);
    if (pw::ui::Text* t = timeLabel.get()) t->setText(kReady);
}

void DailyEventTimer::CheckTime() {
    // StartWindow sets this flag and GiftCollectionScreen clears it when it pays, so a non-zero
    // value means a window has been stored.
    if (SavedState::get(Keys::FirstTimeChecker) != 0) {
        if (pw::networkReachable()) {
            // With false the check stays quiet: it may restart the count or show READY!, but opens
            // no screen or notice.
            startSequence(CheckServerTime(false));
            return;
        }
        const auto end = stored(Keys::eventEndTime);
        if (!end) return;
        const Ticks now = servertime::deviceNow();
        const Ticks diff = *end - now;
        if (diff <= 0) {
            ShowReady();
        } else {
            // Only the time left matters here. The start is set to now so that the range test in
            // update accepts currentTime.
            eventStartTime = now;
            eventEndTime = now + diff;
        }
        currentTime = now;
        timerSet = true;
    } else if (pw::networkReachable()) {
        startSequence(SetServerTime());
    } else {
        ShowReady();
    }
}

pw::Sequence DailyEventTimer::SetServerTime() {
    TimeManager* tm = TimeManager::sharedInstance.get();
    if (!tm) co_return;
    co_await tm->getTime();
    // Without a readable answer nothing is stored and the flag stays 0, so the next CheckTime
    // tries again.
    if (const auto server = serverAnswer()) StartWindow(*server);
}

void DailyEventTimer::StartWindow(Ticks server) {
    eventStartTime = server;
    eventEndTime = server + kWindow;
    {
        // The five keys are saved as one: a flag of 1 without its end time would send CheckTime
        // looking for a window that is not there.
        SavedState::Together together;
        SavedState::set(Keys::ServereventStartTime, servertime::toStored(eventStartTime));
        SavedState::set(Keys::ServereventEndTime, servertime::toStored(eventEndTime));
        SavedState::set(Keys::eventStartTime, servertime::toStored(eventStartTime));
        SavedState::set(Keys::eventEndTime, servertime::toStored(eventEndTime));
        SavedState::set(Keys::FirstTimeChecker, 1);
    }
    // The current time equals the start, which the inclusive test in update accepts, so the count
    // begins at the full 3 hours, 10,800,000 ms.
    currentTime = server;
    timerSet = true;
}

pw::Sequence DailyEventTimer::CheckServerTime(bool isClicked) {
    TimeManager* tm = TimeManager::sharedInstance.get();
    if (!tm) co_return;
    co_await tm->getTime();
    const auto server = serverAnswer();
    if (!server) {
        // Text that arrived but did not parse gives the "could not be read" notice, and empty text
        // the "could not be reached" one.
        if (isClicked) TellClockTrouble(!tm->_timeData.empty());
        co_return;
    }
    const auto oldEnd = stored(Keys::ServereventEndTime);
    // The start is looked up only when the end was readable, so a lost window logs one warning
    // instead of two.
    const auto oldStart = oldEnd ? stored(Keys::ServereventStartTime) : std::nullopt;
    if (!oldEnd || !oldStart) {
        if (isClicked) StartWindow(*server);
        co_return;
    }
    // Both values are server times, so the device's clock setting has no effect on whether the
    // window has ended.
    const Ticks difference = *oldEnd - *server;
    if (difference <= 0) {
        ShowReady();
    } else {
        // Stops a count already under way; update starts it again from the new times on its next
        // run.
        countIsReady2 = false;
        eventStartTime = *oldStart;
        eventEndTime = *oldEnd;
        // Stores the end in device time for the offline path of CheckTime. With one hour left and
        // a device clock at 20:00, 21:00 is saved, even if the server reads 17:00.
        SavedState::set(Keys::eventEndTime, servertime::toStored(servertime::deviceNow() + difference));
        currentTime = *server;
        timerSet = true;
    }
    if (isClicked && difference <= 0) {
        if (MainMenuManager* manager = MainMenuManager::Instance.get()) {
            show(manager->_PoPUpScreens.MainMenu, false);
            show(manager->_PoPUpScreens.GiftCollectionScreen, true);
        }
    }
}

void DailyEventTimer::TellClockTrouble(bool answered) {
    if (pw::ui::Text* t = clockNoticeText.get()) t->setText(answered ? kClockUnreadable : kClockUnreachable);
    if (MainMenuManager* manager = MainMenuManager::Instance.get()) show(manager->_PoPUpScreens.MainMenu, false);
    show(clockNotice, true);
}

void DailyEventTimer::OnClickGiftButton() {
    if (MainMenuManager* manager = MainMenuManager::Instance.get())
        show(manager->_PoPUpScreens.GiftCollectionScreen, true);
    if (pw::ui::Button* b = timerButton.get()) b->setInteractable(false);
}

std::string DailyEventTimer::GetRemainingTime(double x) {
    // Whole seconds rounded up, as a countdown reads: a full window shows
    // 03:00:00 for its first second and 00:00:00 only once it is over.
    const long long total = static_cast<long long>(std::ceil(x / 1000.0));
    // Hours wrap at 24, so 25 hours would read 01:00:00. A count of 10,799,983 ms rounds up to
    // 10,800 s and reads 03:00:00.
    const long long hours = total / 3600 % 24, minutes = total / 60 % 60, seconds = total % 60;
    // The sign goes before the padded digits of each field: -2500 ms rounds up to -2 s and reads
    // 00:00:-02.
    auto two = [](long long v) { return fmt::format("{}{:02}", v < 0 ? "-" : "", std::llabs(v)); };
    Timeformat = two(hours) + ":" + two(minutes) + ":" + two(seconds);
    return Timeformat;
}

void DailyEventTimer::update() {
    // Times outside the window leave the count as it was, so a stale currentTime cannot start one.
    if (timerSet && currentTime >= eventStartTime && currentTime <= eventEndTime) {
        _remainingTime = eventEndTime - currentTime;
        tcounter = double(_remainingTime) / servertime::kTicksPerMillisecond;
        countIsReady2 = true;
    }
    if (!countIsReady2) return;
    // Cleared so that tcounter is loaded once. Left set, it would be reset to the full remaining
    // time each frame and the label would never move.
    timerSet = false;
    tcounter -= double(pw::Time::deltaTime()) * 1000.0;
    const std::string text = GetRemainingTime(tcounter);
    if (pw::ui::Text* t = timeLabel.get()) t->setText(text);
    if (tcounter <= 0) {
        countIsReady2 = false;
        ShowReady();
    } else if (pw::ui::Button* b = timerButton.get()) {
        // Repeated on each counting frame, so a button that ShowReady turned on goes off again
        // once a new window runs.
        b->setInteractable(false);
    }
}
