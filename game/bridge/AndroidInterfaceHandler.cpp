/*
 * Turns typed requests from the game into named method calls on the native bridge, and hands
 * messages coming back from the bridge to the matching handlers. SendRequest is the way out: it
 * records the callback, then picks the native method, with scores and achievements parsed from
 * text first. The way back is update, which has to be called repeatedly for messages to arrive.
 * Sharing a screenshot runs as a sequence over several frames and ends in an ordinary SendRequest.
 */
#include "game/bridge/AndroidInterfaceHandler.h"

#include "engine/platform/base/Log.h"
#include "engine/render/Capture.h"
#include "engine/time/Sequence.h"

#include <charconv>
#include <optional>

using Req = eEXTERNAL_REQ_TYPE;

namespace {

/// The whole text as a number of type T, or nothing.
template <class T>
std::optional<T> parseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars skips no leading spaces and stops at the first character that does not fit, so
    // the end check rejects partial numbers: "12.5" read as int stops at the point and gives
    // nothing. A value out of range sets ec and gives nothing too.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void AndroidInterfaceHandler::call(const std::string& method, std::vector<NativeBridge::Argument> arguments) {
    // Without a bridge the call is dropped silently, so callers need no check of their own.
    if (native_) native_->call(method, arguments);
}

void AndroidInterfaceHandler::update() {
    if (!native_) return;
    using To = NativeBridge::Message::To;
    for (const NativeBridge::Message& m : native_->takeMessages()) {
        switch (m.to) {
            case To::Receiver: Receiver(m.text); break;
            case To::SetExternalPreferences: SetExternalPreferences(m.text); break;
            case To::SetMainActivityClassName: SetMainActivityClassName(m.text); break;
            case To::ScreenShotPath: ScreenShotPath(m.text); break;
        }
    }
}

void AndroidInterfaceHandler::sendScore(const std::string& data) {
    const std::vector<std::string> parts = splitAnswer(data);
    // "id_score" sends to that board, a bare score to board 1; whole scores go as integers.
    const bool withId = parts.size() == 2;
    const std::optional<int> id = withId ? parseWhole<int>(parts[0]) : std::optional<int>(1);
    const std::string& score = withId ? parts[1] : data;
    if (!id) return;
    // The int attempt must come first, since a float parse would accept whole numbers too. "3_250"
    // submits the integer 250 to board 3, while a bare "12.5" fails as int and goes to board 1 as
    // a float. Text that is neither sends nothing.
    if (const auto whole = parseWhole<int>(score))
        call("submitScore", {*id, *whole});
    else if (const auto real = parseWhole<float>(score))
        call("submitScore", {*id, *real});
}

void AndroidInterfaceHandler::sendAchievement(const std::string& data) {
    const std::vector<std::string> parts = splitAnswer(data);
    if (parts.size() == 2) {
        const auto id = parseWhole<int>(parts[0]), status = parseWhole<int>(parts[1]);
        // Both halves must be numbers or nothing is sent; a single number unlocks instead of
        // incrementing.
        if (id && status) call("incrementAchievement", {*id, *status});
    } else if (const auto id = parseWhole<int>(data)) {
        call("unlockAchievement", {*id});
    }
}

bool AndroidInterfaceHandler::SendRequest(Req eRequestType, const std::string& strData, ReceivedCallBack callback) {
    // Recorded before the switch, so the callback is already in place when the native call goes
    // out.
    rememberCallBack(eRequestType, strData, std::move(callback));
    switch (eRequestType) {
        case Req::Initialize:
            if (!mIsInitialized) {
                Initialise();
                call("initialize");
            }
            break;
        case Req::Show_Banner_Top_Ads: call("showBanner", {true}); break;
        case Req::Hide_Banner_Ads: call("hideBanner", {true}); break;
        case Req::Show_Banner_Bottom_Ads: break;
        case Req::Show_FullScreen_Ads: call("showInterstitial"); break;
        case Req::Show_Video_Ads: call("showVideoAds"); break;
        case Req::Send_Score: sendScore(strData); break;
        case Req::Send_Achievement: sendAchievement(strData); break;
        case Req::Show_Score: call("showLeaderBoards"); break;
        case Req::Show_Achievement: call("showAchievements"); break;
        case Req::RateApplication: call("rateApp"); break;
        case Req::ShowPopup:
        case Req::ApplicationQuit: call("showExitPopUp"); break;
        // Shares the file at the stored path and ignores strData, so the picture has to be written
        // beforehand.
        case Req::ShareScreen: call("shareScreen", {mstrScreenshotPath}); break;
        case Req::FirebaseAnalyticsScreen: call("analyticsScreen", {strData}); break;
        case Req::FirebaseAnalyticsEvent: call("analyticsEvent", {strData}); break;
    }
    return false;
}

void AndroidInterfaceHandler::CaptureScreenShot() {
    startSequence(captureAndShare());
}

pw::Sequence AndroidInterfaceHandler::captureAndShare() {
    co_await pw::WaitForSeconds{0.11f};
    co_await pw::EndOfFrame{};
    // Written whole and renamed over any earlier picture.
    if (!pw::captureScreenPng(mstrScreenshotPath))
        pw::log::warn("the screenshot to share could not be written to {}", mstrScreenshotPath);
    co_await pw::WaitForSeconds{0.2f};
    SendRequest(Req::ShareScreen, "");
}
