// The request bridge: simulated answers, the one pending callback, the
// parsing of answers, the request-to-native-call table and the entry points.
#include "engine/object/World.h"
#include "engine/platform/base/Log.h"
#include "engine/platform/base/Settings.h"
#include "game/bridge/AndroidInterfaceHandler.h"
#include "game/bridge/ExternalInterfaceHandler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using Req = eEXTERNAL_REQ_TYPE;
using Answers = ExternalInterfaceHandler::SimulatedAnswers;

namespace {

// One call of a callback, with all three of its arguments. The defaulted comparison lets a test
// compare whole vectors, so a missing, repeated or reordered answer fails just as a wrong value
// does.
struct Received {
    Req type;
    std::string data, result;
    bool operator==(const Received&) const = default;
};

/// The native side as a list of the calls it was asked to make.
class RecordingBridge : public NativeBridge {
  public:
    // A native call by name and arguments. Equality covers both, so the table of requests below
    // can check a whole list of calls in one comparison.
    struct Call {
        std::string method;
        std::vector<Argument> arguments;
        bool operator==(const Call&) const = default;
    };
    // Grows with each call and is not cleared by the recorder itself; a test that wants one
    // request's calls alone has to empty it first.
    std::vector<Call> calls;
    std::vector<Message> sent;  // what the phone sends back
    void call(const std::string& method, const std::vector<Argument>& arguments) override {
        calls.push_back({method, arguments});
    }
    // Hands over what is waiting and leaves an empty list behind, so a message is delivered once
    // and a later poll finds nothing.
    std::vector<Message> takeMessages() override { return std::exchange(sent, {}); }
};

// Gives each test a world of its own, a recorder for the native side and a copy of every line
// logged. The bridge also keeps static state that outlives the world, so a test that changes it
// has to set it up or put it back itself, apart from the simulated answers, which the destructor
// restores.
class RequestBridge : public ::testing::Test {
  protected:
    RequestBridge() {
        // The sink captures this fixture, so it may not stay installed longer than the fixture
        // lives.
        pw::log::setSink([this](pw::log::Level, std::string_view line) { logged.emplace_back(line); });
    }
    ~RequestBridge() override {
        // Runs before the members are destroyed. They go in reverse order, `logged` before
        // `world`, so a line logged while the world is torn down would otherwise be appended to a
        // vector that no longer exists.
        pw::log::setSink({});
        // The setting is static and would carry over into the next test.
        ExternalInterfaceHandler::simulatedAnswers = Answers::Watch;
    }

    /// The desktop's bridge, made as the game makes it.
    ExternalInterfaceHandler& desktop() { return ExternalInterfaceHandler::Instance(); }
    /// The phone's bridge over a recorder.
    AndroidInterfaceHandler& phone() {
        // Each call makes another object and component, unlike desktop(), which returns the
        // existing bridge. Tests therefore call this once and keep the reference.
        auto& bridge = world.createObject("ExternalInterfaceHandler").addComponent<AndroidInterfaceHandler>();
        // The fixture keeps its own pointer to the recorder, which is how a test reads the calls
        // and queues messages after the bridge has been given it.
        bridge.setNativeBridge(native);
        return bridge;
    }
    // The callback holds a reference to `out`, not a copy, so the vector must still be alive when
    // an answer arrives.
    ExternalInterfaceHandler::ReceivedCallBack recordInto(std::vector<Received>& out) {
        return [&out](Req type, const std::string& data, const std::string& result) {
            out.push_back({type, data, result});
        };
    }
    // Counts lines equal to `line` as a whole; a line that merely contains the text does not
    // count.
    long countLogged(const std::string& line) const { return std::count(logged.begin(), logged.end(), line); }

    pw::World world;
    std::shared_ptr<RecordingBridge> native = std::make_shared<RecordingBridge>();
    std::vector<std::string> logged;
};

TEST_F(RequestBridge, ASimulatedVideoAnswersBeforeTheRequestReturnsAsTheSettingSays) {
    struct Case {
        Answers answers;
        std::optional<std::string> result;  // nothing: no answer, the callback stays pending
    };
    const Case cases[] = {{Answers::Watch, "true"}, {Answers::Skip, "false"}, {Answers::Fail, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answers));
        ExternalInterfaceHandler::simulatedAnswers = c.answers;
        std::vector<Received> got;
        // The return value is true for all three settings, even when no answer comes, so it does
        // not tell whether the callback has run. That shows only in `got` and in OnCallBack.
        EXPECT_TRUE(desktop().SendRequest(Req::Show_Video_Ads, "1", recordInto(got)));
        if (c.result) {
            EXPECT_EQ(got, (std::vector<Received>{{Req::Show_Video_Ads, "1", *c.result}}));
            EXPECT_FALSE(desktop().OnCallBack);
        } else {
            EXPECT_TRUE(got.empty());
            EXPECT_TRUE(desktop().OnCallBack);
        }
    }
    // One line for each of the three requests, whichever way it was answered. The line ends with
    // the request's name and its data.
    EXPECT_EQ(countLogged(".....Editor Mode....Show_Video_Ads 1"), 3);
}

TEST_F(RequestBridge, AnAnswerGivesThePendingCallbackItsResultOnce) {
    struct Case {
        std::string answer;
        std::optional<std::string> result;  // nothing: cleared without a call
    };
    // For the known prefixes the result is the piece after the first underscore, up to the next
    // one: "VideoAds_true_extra" gives "true" and "VideoAds_" gives an empty result. With no
    // underscore at all, "VideoAds" clears the callback without calling it. An answer with another
    // prefix is passed on whole, as "GoogleSignIn_true" is, and so is an empty one.
    const Case cases[] = {
        {"VideoAds_true", "true"},
        {"VideoAds_false", "false"},
        {"Reward_true", "true"},
        {"FullScreenAds_true", "true"},  // completes the video callback pending
        {"VideoAds_true_extra", "true"},
        {"VideoAds_", ""},
        {"VideoAds", std::nullopt},
        {"GoogleSignIn_true", "GoogleSignIn_true"},
        {"weird", "weird"},
        {"", ""},
    };
    // With Watch or Skip the request would use up its callback before returning, and Receiver
    // would find nothing pending.
    ExternalInterfaceHandler::simulatedAnswers = Answers::Fail;  // the answers below come from outside
    ExternalInterfaceHandler& bridge = desktop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<Received> got;
        bridge.SendRequest(Req::Show_Video_Ads, "2", recordInto(got));
        bridge.Receiver(c.answer);
        // For "VideoAds" this also proves that the callback was cleared: were it still held, `got`
        // would now contain a "true".
        bridge.Receiver("VideoAds_true");  // nothing pending any more: ignored
        const std::vector<Received> want = c.result ? std::vector<Received>{{Req::Show_Video_Ads, "2", *c.result}}
                                                    : std::vector<Received>{};
        EXPECT_EQ(got, want);
        EXPECT_FALSE(bridge.OnCallBack);
    }
}

TEST_F(RequestBridge, ACallbackReplacesThePendingOneAndARequestWithoutOneLeavesIt) {
    // The phone's bridge suits this test because the recorder never answers by itself, so a
    // callback stays pending until Receiver is called.
    AndroidInterfaceHandler& bridge = phone();
    std::vector<Received> first, second;
    bridge.SendRequest(Req::Show_Video_Ads, "1", recordInto(first));
    bridge.SendRequest(Req::Show_Video_Ads, "2", recordInto(second));
    // If a request without a callback emptied the slot, the answer below would reach nobody and
    // `second` would stay empty.
    bridge.SendRequest(Req::Show_FullScreen_Ads, "");  // no callback: the video one stays
    bridge.Receiver("VideoAds_true");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<Received>{{Req::Show_Video_Ads, "2", "true"}}));
}

TEST_F(RequestBridge, ACallbackWhoseComponentIsGoneIsDroppedQuietly) {
    struct Listener : pw::Behaviour<Listener> {
        int calls = 0;
        void OnAnswer(Req, const std::string&, const std::string&) { ++calls; }
    };
    ExternalInterfaceHandler::simulatedAnswers = Answers::Fail;
    pw::GameObject& screen = world.createObject("Shop");
    auto& listener = screen.addComponent<Listener>();
    // callBack ties the answer to a component and one of its methods, where a plain lambda would
    // know nothing of the component's lifetime.
    desktop().SendRequest(Req::Show_Video_Ads, "1", ExternalInterfaceHandler::callBack(listener, &Listener::OnAnswer));
    // Destroyed at once, so the listener is already gone when the answer comes in. The answer must
    // then empty the slot without calling into it.
    world.destroyImmediate(screen);
    desktop().Receiver("VideoAds_true");
    EXPECT_FALSE(desktop().OnCallBack);
}

TEST_F(RequestBridge, RequestsBecomeTheirNativeCalls) {
    using Call = RecordingBridge::Call;
    struct Case {
        Req type;
        std::string data;
        // An empty list means that the request must make no native call at all.
        std::vector<Call> calls;
    };
    // A score of two parts is level and value, so "3_120" becomes {3, 120}; a single number takes
    // 1 as its first argument, so "42" becomes {1, 42}. Whole numbers travel as integers and
    // decimals as floats. Text that is not a number, a third part or empty data gives no call. For
    // achievements the number of parts picks the method: "5_2" increments, "5" unlocks.
    const Case cases[] = {
        {Req::Show_Banner_Top_Ads, "", {{"showBanner", {true}}}},
        {Req::Hide_Banner_Ads, "", {{"hideBanner", {true}}}},
        {Req::Show_Banner_Bottom_Ads, "", {}},
        {Req::Show_FullScreen_Ads, "", {{"showInterstitial", {}}}},
        {Req::Show_Video_Ads, "1", {{"showVideoAds", {}}}},
        {Req::Send_Score, "3_120", {{"submitScore", {3, 120}}}},
        {Req::Send_Score, "3_1.5", {{"submitScore", {3, 1.5f}}}},
        {Req::Send_Score, "42", {{"submitScore", {1, 42}}}},
        {Req::Send_Score, "2.5", {{"submitScore", {1, 2.5f}}}},
        {Req::Send_Score, "three_1", {}},
        {Req::Send_Score, "1_2_3", {}},
        {Req::Send_Score, "", {}},
        {Req::Send_Achievement, "5_2", {{"incrementAchievement", {5, 2}}}},
        {Req::Send_Achievement, "5", {{"unlockAchievement", {5}}}},
        {Req::Send_Achievement, "5_x", {}},
        {Req::Send_Achievement, "gold", {}},
        {Req::Show_Score, "", {{"showLeaderBoards", {}}}},
        {Req::Show_Achievement, "", {{"showAchievements", {}}}},
        {Req::RateApplication, "", {{"rateApp", {}}}},
        {Req::ShowPopup, "", {{"showExitPopUp", {}}}},
        {Req::ApplicationQuit, "", {{"showExitPopUp", {}}}},
        {Req::ShareScreen, "", {{"shareScreen", {std::string("/data/shot.png")}}}},
        {Req::FirebaseAnalyticsScreen, "MainMenu", {{"analyticsScreen", {std::string("MainMenu")}}}},
        {Req::FirebaseAnalyticsEvent, "level_5", {{"analyticsEvent", {std::string("level_5")}}}},
    };
    AndroidInterfaceHandler& bridge = phone();
    // Has to come before the loop: the ShareScreen row has empty data, and the path in its native
    // call is the one stored here.
    bridge.ScreenShotPath("/data/shot.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(requestName(c.type)) + " " + c.data);
        // The recorder is shared by all rows, so calls left from the previous one would spoil the
        // comparison.
        native->calls.clear();
        EXPECT_FALSE(bridge.SendRequest(c.type, c.data));
        EXPECT_EQ(native->calls, c.calls);
    }
}

TEST_F(RequestBridge, InitialiseRunsOnce) {
    AndroidInterfaceHandler& bridge = phone();
    // The flag is static, so it is cleared by hand to make the first request below count whatever
    // value it held.
    ExternalInterfaceHandler::mIsInitialized = false;
    bridge.SendRequest(Req::Initialize, "");
    bridge.SendRequest(Req::Initialize, "");
    EXPECT_EQ(native->calls, (std::vector<RecordingBridge::Call>{{"initialize", {}}}));
    EXPECT_TRUE(ExternalInterfaceHandler::mIsInitialized);

    // The desktop's: logged once, and screenshots go to the data folder.
    world.destroyImmediate(bridge.gameObject());
    // A local object of which only the pointer is registered, so it must be unregistered before
    // this test returns.
    pw::Settings settings;
    settings.dataDir = "/data/pinwheel";
    pw::setActiveSettings(&settings);
    // The phone's bridge is destroyed by now, so this makes a new one instead of returning the
    // old.
    ExternalInterfaceHandler& simulated = desktop();
    EXPECT_FALSE(ExternalInterfaceHandler::mIsInitialized);  // a new bridge starts afresh
    simulated.SendRequest(Req::Initialize, "");
    simulated.SendRequest(Req::Initialize, "");
    EXPECT_EQ(countLogged("External Initialized"), 1);
    EXPECT_EQ(simulated.mstrScreenshotPath, "/data/pinwheel/ScreenShot.png");
    // Leaves no pointer to the local settings behind for the tests that follow.
    pw::setActiveSettings(nullptr);
}

TEST_F(RequestBridge, TheDesktopAnswersTheServicesAsThePhoneWould) {
    struct Case {
        Req type;
        std::optional<std::string> result;  // with a callback pending
    };
    const Case cases[] = {
        {Req::Show_FullScreen_Ads, "true"},          {Req::Send_Score, "GoogleSignIn_true"},
        {Req::Send_Achievement, "GoogleSignIn_true"}, {Req::Show_Score, "GoogleSignIn_true"},
        {Req::Show_Achievement, "GoogleSignIn_true"}, {Req::RateApplication, std::nullopt},
        {Req::Initialize, std::nullopt},              {Req::ShareScreen, "true"},
        {Req::FirebaseAnalyticsEvent, "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(requestName(c.type)));
        std::vector<Received> got;
        // Starts each row with nothing pending, so that no callback from the row before, with its
        // reference to a `got` that has gone, is carried into this one.
        desktop().OnCallBack = {};
        desktop().SendRequest(c.type, "7", recordInto(got));
        const std::vector<Received> want =
            c.result ? std::vector<Received>{{c.type, "7", *c.result}} : std::vector<Received>{};
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(countLogged("Default Case"), 2);  // ShareScreen and the analytics event
    // Forgets the two lines counted above, so the next count concerns the last request alone.
    logged.clear();
    desktop().SendRequest(Req::FirebaseAnalyticsEvent, "7");  // nothing pending: no answer
    EXPECT_EQ(countLogged("Default Case"), 0);
}

TEST_F(RequestBridge, TheExitPromptIsTheGamesOwnOnTheDesktop) {
    int prompts = 0;
    // A static hook holding a reference to the local counter; it is emptied below, before the
    // counter goes out of scope.
    ExternalInterfaceHandler::exitPrompt = [&prompts] { ++prompts; };
    desktop().SendRequest(Req::ApplicationQuit, "");
    desktop().SendRequest(Req::ShowPopup, "");
    ExternalInterfaceHandler::exitPrompt = {};
    // Both request types lead to the same prompt, once each.
    EXPECT_EQ(prompts, 2);
}

TEST_F(RequestBridge, EntryPointsOfTheNativeSide) {
    ExternalInterfaceHandler& bridge = desktop();
    bridge.SetExternalPreferences("12");
    EXPECT_EQ(countLogged(".....Received wrong format for Build Type......."), 0);
    // The build type must be a whole number with nothing after it: "1.5" and even "12 " with its
    // trailing space are refused. Each of the four adds one line to the log.
    for (const char* bad : {"release", "", "1.5", "12 "}) bridge.SetExternalPreferences(bad);
    EXPECT_EQ(countLogged(".....Received wrong format for Build Type......."), 4);
    bridge.SetMainActivityClassName("org.example.Main");
    EXPECT_EQ(ExternalInterfaceHandler::mstrMainActivityClassName, "org.example.Main");
    bridge.ScreenShotPath("/tmp/x.png");
    EXPECT_EQ(bridge.mstrScreenshotPath, "/tmp/x.png");
}

TEST_F(RequestBridge, WhatThePhoneSendsReachesItsEntryPointsInTheNextFrame) {
    AndroidInterfaceHandler& bridge = phone();
    std::vector<Received> got;
    bridge.SendRequest(Req::Show_Video_Ads, "1", recordInto(got));
    using To = NativeBridge::Message::To;
    // Queueing alone delivers nothing; the bridge collects the messages while the world runs a
    // frame. One message for each entry point, so each effect can be checked separately below.
    native->sent = {{To::ScreenShotPath, "/sdcard/shot.png"},
                    {To::SetMainActivityClassName, "org.example.Main"},
                    {To::SetExternalPreferences, "release"},
                    {To::Receiver, "VideoAds_true"}};
    EXPECT_TRUE(got.empty());
    world.runFrame(1 / 60.f);
    EXPECT_EQ(got, (std::vector<Received>{{Req::Show_Video_Ads, "1", "true"}}));
    EXPECT_EQ(bridge.mstrScreenshotPath, "/sdcard/shot.png");
    EXPECT_EQ(ExternalInterfaceHandler::mstrMainActivityClassName, "org.example.Main");
    // From "release", which is not a number. A refused message does not stop the one queued after
    // it, since the video answer still arrived.
    EXPECT_EQ(countLogged(".....Received wrong format for Build Type......."), 1);
    EXPECT_TRUE(native->sent.empty());
}

TEST_F(RequestBridge, OneBridgeNamedForTheNativeSideSurvivesSceneLoads) {
    // The scene builds nothing, so a bridge found after the load can only have come through it.
    world.registerScene("Next", [](pw::World&) {});
    ExternalInterfaceHandler& bridge = desktop();
    EXPECT_EQ(bridge.gameObject().name(), "ExternalInterfaceHandler");
    EXPECT_EQ(&desktop(), &bridge);
    world.loadSceneNow("Next");
    // Checked before desktop() is called again, since that call would make a new bridge and hide
    // the loss of the first.
    ASSERT_TRUE(ExternalInterfaceHandler::mInstance);
    EXPECT_EQ(&desktop(), &bridge);
    // A second bridge placed in a scene removes itself.
    world.createObject("Stray").addComponent<ExternalInterfaceHandler>();
    // The stray is looked for only after a frame has run. Its whole object has to go, not just the
    // component, and the first bridge must remain the registered instance.
    world.runFrame(1 / 60.f);
    EXPECT_EQ(world.find("Stray"), nullptr);
    EXPECT_EQ(ExternalInterfaceHandler::mInstance.get(), &bridge);
}

}  // namespace
