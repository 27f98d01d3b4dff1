/*
 * Creates the request bridge on demand and, where there is no native side, plays the phone's part
 * by feeding made-up answer texts into Receiver. A request first stores its callback together with
 * its type and data; Receiver then takes that callback out and calls it with the stored values and
 * the result. The instance handle and the initialised flag are static and outlive any one bridge
 * object, while the pending callback belongs to the object. Simulated answers are delivered inside
 * SendRequest, so a callback can run before the request returns.
 */
#include "game/bridge/ExternalInterfaceHandler.h"

#include "engine/platform/base/Log.h"
#include "engine/platform/base/Settings.h"
#include "engine/render/Capture.h"
#include "engine/time/Sequence.h"
#include "game/bridge/AndroidInterfaceHandler.h"
#include "game/bridge/NativeBridge.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>

using Req = eEXTERNAL_REQ_TYPE;

std::string_view requestName(eEXTERNAL_REQ_TYPE type) {
    // Indexed by the enum's value, so the names must keep the enum's order and a new request needs
    // its name at the same position.
    static constexpr std::string_view kNames[] = {
        "Initialize",       "Show_Banner_Top_Ads",  "Show_Banner_Bottom_Ads", "Show_FullScreen_Ads",
        "Hide_Banner_Ads",  "Show_Video_Ads",       "Send_Score",             "Send_Achievement",
        "Show_Score",       "Show_Achievement",     "RateApplication",        "ShowPopup",
        "ApplicationQuit",  "ShareScreen",          "FirebaseAnalyticsScreen", "FirebaseAnalyticsEvent",
    };
    const auto i = size_t(type);
    return i < std::size(kNames) ? kNames[i] : std::string_view{};
}

// The result has at least one piece, since even "" gives {""}; Receiver relies on this when it
// takes tokens.front(). A trailing separator gives an empty last piece: "a_" becomes "a" and "".
std::vector<std::string> splitAnswer(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

ExternalInterfaceHandler& ExternalInterfaceHandler::Instance() {
    // The handle gives null once the bridge object is gone, and then a new one is built below.
    if (ExternalInterfaceHandler* live = mInstance.get()) return *live;
    // A new bridge is a new run of the services: not initialised yet.
    mIsInitialized = false;
    pw::GameObject& object = pw::World::current().createObject("ExternalInterfaceHandler");
    std::shared_ptr<NativeBridge> native = NativeBridge::platform();
    ExternalInterfaceHandler* bridge = nullptr;
    // A null native bridge selects the base class, which answers requests itself.
    if (native) {
        auto& android = object.addComponent<AndroidInterfaceHandler>();
        android.setNativeBridge(std::move(native));
        bridge = &android;
    } else {
        bridge = &object.addComponent<ExternalInterfaceHandler>();
    }
    return *bridge;
}

void ExternalInterfaceHandler::awake() {
    pw::claimPersistentSingleton(mInstance, *this);
}

void ExternalInterfaceHandler::rememberCallBack(Req type, const std::string& data, ReceivedCallBack callback) {
    // Returning before any assignment keeps the type and data paired with the callback that is
    // still waiting, so a request without a callback cannot relabel its answer.
    if (!callback) return;
    OnCallBack = std::move(callback);
    mPrevRequestedData = data;
    mePrevRequestedType = type;
}

void ExternalInterfaceHandler::Initialise() {
    mIsInitialized = true;
    // Replaces any path set earlier through ScreenShotPath, so a path from the native side lasts
    // only if it arrives after this.
    mstrScreenshotPath = (std::filesystem::path(pw::activeSettings().dataDir) / "ScreenShot.png").string();
}

// With "VideoAds", Watch sends "VideoAds_true" and the callback receives "true". With Fail the
// callback stays pending until a later answer uses it or a later request replaces it.
void ExternalInterfaceHandler::simulateAdvertisement(const char* kind) {
    switch (simulatedAnswers) {
        case SimulatedAnswers::Watch: Receiver(std::string(kind) + "_true"); break;
        case SimulatedAnswers::Skip: Receiver(std::string(kind) + "_false"); break;
        case SimulatedAnswers::Fail: break;  // nothing loads, nothing answers
    }
}

bool ExternalInterfaceHandler::SendRequest(Req eRequestType, const std::string& strData, ReceivedCallBack callback) {
    pw::log::info(".....Editor Mode....{} {}", requestName(eRequestType), strData);
    rememberCallBack(eRequestType, strData, std::move(callback));
    switch (eRequestType) {
        case Req::Initialize:
            if (!mIsInitialized) {
                Initialise();
                pw::log::info("External Initialized");
            }
            break;
        case Req::Show_FullScreen_Ads: simulateAdvertisement("FullScreenAds"); break;
        case Req::Show_Video_Ads: simulateAdvertisement("VideoAds"); break;
        case Req::Send_Score:
        case Req::Send_Achievement:
        case Req::Show_Score:
        // "GoogleSignIn" is not among the kinds Receiver strips, so the callback gets the whole
        // text "GoogleSignIn_true".
        case Req::Show_Achievement: Receiver("GoogleSignIn_true"); break;
        case Req::RateApplication: break;
        default:
            // Without a phone the game's own prompt stands in for its exit prompt.
            if ((eRequestType == Req::ApplicationQuit || eRequestType == Req::ShowPopup) && exitPrompt)
                exitPrompt();
            if (OnCallBack) {
                pw::log::info("Default Case");
                Receiver("true");
            }
            break;
    }
    return true;
}

void ExternalInterfaceHandler::Receiver(const std::string& status) {
    if (!OnCallBack) return;
    const std::vector<std::string> tokens = splitAnswer(status);
    // Cleared before the call: each callback fires at most once, and the
    // callback may register the next one.
    ReceivedCallBack callback = std::move(OnCallBack);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; the tests
    // of OnCallBack elsewhere depend on that.
    OnCallBack = {};
    const std::string& kind = tokens.front();
    // For these kinds only the second piece is passed on, so "Reward_true" arrives as "true"; any
    // other text is handed over unsplit.
    if (kind == "Reward" || kind == "VideoAds" || kind == "FullScreenAds") {
        if (tokens.size() < 2) return;
        callback(mePrevRequestedType, mPrevRequestedData, tokens[1]);
        return;
    }
    callback(mePrevRequestedType, mPrevRequestedData, status);
}

void ExternalInterfaceHandler::CaptureScreenShot() {
    pw::log::info("screenshot capture Called");
    startSequence(discardScreenShot());
}

pw::Sequence ExternalInterfaceHandler::discardScreenShot() {
    co_await pw::EndOfFrame{};
    (void)pw::captureScreen();
}

void ExternalInterfaceHandler::SetExternalPreferences(const std::string& pStr) {
    int value = 0;
    const char* end = pStr.data() + pStr.size();
    const auto [ptr, ec] = std::from_chars(pStr.data(), end, value);
    if (pStr.empty() || ec != std::errc() || ptr != end)
        pw::log::info(".....Received wrong format for Build Type.......");
}

void ExternalInterfaceHandler::SetMainActivityClassName(const std::string& pStr) {
    mstrMainActivityClassName = pStr;
}

void ExternalInterfaceHandler::ScreenShotPath(const std::string& pPath) {
    mstrScreenshotPath = pPath;
}

void ExternalInterfaceHandler::describe(nlohmann::json& out) const {
    out["initialized"] = mIsInitialized;
    // The type and data keep their old values after an answer, so they are reported only while a
    // callback waits. They form a two-element array, the request's name and its data.
    if (OnCallBack) out["pending"] = {requestName(mePrevRequestedType), mPrevRequestedData};
}
