// The phone's native bridge (game/bridge/android) calling a real JVM: the
// method signature it builds from the arguments, the activity it passes
// last, the text the Java side receives (code unit by code unit), what the
// Java side sends back to the game's entry points, and a Java side that
// lacks the method or throws. The Java side is
// the stand-in under java/, which writes down each call it gets.
#include "game/bridge/NativeBridge.h"
#include "game/bridge/android/JvmFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using jvm::g_env;
using jvm::takeCalls;
using Arguments = std::vector<NativeBridge::Argument>;

class JniBridge : public jvm::Test {
  protected:
    std::unique_ptr<NativeBridge> bridge = NativeBridge::platform();
};

// received leaves out the " from activity" ending, which the test body appends to each case.
struct CallCase {
    const char* name;
    const char* method;
    Arguments arguments;
    const char* received;
};

class JniBridgeCall : public JniBridge, public ::testing::WithParamInterface<CallCase> {};

TEST_P(JniBridgeCall, ReachesTheJavaMethodOfItsArgumentsTypes) {
    const CallCase& c = GetParam();
    bridge->call(c.method, c.arguments);
    EXPECT_EQ(takeCalls(), std::string(c.received) + " from activity\n");
    EXPECT_FALSE(g_env->ExceptionCheck());
    // The message is only evaluated when the check fails, so front() is never reached on an empty
    // vector.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

// The C++ type of each argument picks the Java overload: {3, 120} must arrive as two ints, {1,
// 2.5f} as an int and a float, though both call submitScore.
INSTANTIATE_TEST_SUITE_P(
    Calls, JniBridgeCall,
    ::testing::Values(CallCase{"NoArguments", "initialize", {}, "initialize()"},
                      CallCase{"Boolean", "showBanner", {true}, "showBanner(true)"},
                      CallCase{"WholeScore", "submitScore", {3, 120}, "submitScore(int 3, int 120)"},
                      CallCase{"RealScore", "submitScore", {1, 2.5f}, "submitScore(int 1, float 2.5)"},
                      CallCase{
                          "Text", "analyticsEvent", {std::string("level_end")}, "analyticsEvent(level_end)"},
                      CallCase{"TextBeyondAscii",
                               "analyticsEvent",
                               {std::string("niveau_réussi")},
                               "analyticsEvent(niveau_réussi)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    std::string text;
    const char* units;  // as the stand-in writes them: length, then each UTF-16 code unit
};

class JniBridgeText : public JniBridge, public ::testing::WithParamInterface<TextCase> {};

TEST_P(JniBridgeText, ReachesJavaAsExactlyItsCodeUnits) {
    const TextCase& c = GetParam();
    bridge->call("analyticsScreen", {c.text});
    EXPECT_EQ(takeCalls(), "analyticsScreen(" + std::string(c.units) + ") from activity\n");
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_TRUE(logged.empty()) << logged.front();
}

// U+1F3AF less 0x10000 is 0xF3AF; its top ten bits give d83c and its low ten dfaf, so "go " and
// the emoji make 5 units. Bytes that are not valid UTF-8 become one fffd each: two for the cut-off
// F0 9F, three for ED A0 BD. The NUL case passes its length, as the literal alone would end at
// "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, JniBridgeText,
    ::testing::Values(TextCase{"Ascii", "menu", "4: 006d 0065 006e 0075"},
                      TextCase{"TwoByte", "r\xC3\xA9", "2: 0072 00e9"},
                      TextCase{"ThreeByte", "\xE2\x98\x85 5", "3: 2605 0020 0035"},
                      TextCase{"EmojiAsASurrogatePair", "go \xF0\x9F\x8E\xAF", "5: 0067 006f 0020 d83c dfaf"},
                      TextCase{"EmbeddedNul", std::string("a\0b", 3), "3: 0061 0000 0062"},
                      TextCase{"InvalidByte", "a\xFFz", "3: 0061 fffd 007a"},
                      TextCase{"CutShortAtTheEnd", "ok\xF0\x9F", "4: 006f 006b fffd fffd"},
                      TextCase{"EncodedSurrogate", "\xED\xA0\xBD", "3: fffd fffd fffd"},
                      TextCase{"Empty", "", "0:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JniBridge, AMethodTheJavaSideLacksIsLoggedAndLeavesNoExceptionPending) {
    bridge->call("showVideoAds", {std::string("reward")});
    EXPECT_FALSE(g_env->ExceptionCheck());
    ASSERT_EQ(logged.size(), 1u);
    // The one text argument gives the String, the activity follows it, and V is the void return.
    EXPECT_NE(logged[0].find("showVideoAds(Ljava/lang/String;Landroid/app/Activity;)V"), std::string::npos)
        << logged[0];
    bridge->call("initialize", {});
    EXPECT_EQ(takeCalls(), "initialize() from activity\n");
}

TEST_F(JniBridge, AJavaExceptionIsLoggedAndClearedAndTheNextCallGoesThrough) {
    bridge->call("rateApp", {});
    EXPECT_FALSE(g_env->ExceptionCheck());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("rateApp"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("no store on this phone"), std::string::npos) << logged[0];
    bridge->call("showBanner", {false});
    EXPECT_EQ(takeCalls(), "rateApp() from activity\nshowBanner(false) from activity\n");
}

TEST_F(JniBridge, WhatJavaSendsToTheEntryPointsWaitsInOrderForTheGameToTakeIt) {
    bridge->call("showLeaderBoards", {});
    bridge->call("showInterstitial", {});  // answers from a thread of its own
    EXPECT_EQ(takeCalls(), "showLeaderBoards() from activity\nshowInterstitial() from activity\n");
    using To = NativeBridge::Message::To;
    // The four entry points feed one queue, so the order across them is compared as well.
    const std::vector<NativeBridge::Message> sent = {
        {To::SetExternalPreferences, "1"},
        {To::SetMainActivityClassName, "com.pinwheel.Main"},
        {To::ScreenShotPath, "/sdcard/pinwheel \xF0\x9F\x8E\xAF.png"},
        {To::Receiver, "GoogleSignIn_true"},
        {To::Receiver, "FullScreenAds_true"},
    };
    EXPECT_EQ(bridge->takeMessages(), sent);
    EXPECT_TRUE(bridge->takeMessages().empty());
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(JniBridge, AJavaExceptionsTextIsLoggedAsUtf8) {
    bridge->call("showAchievements", {});
    ASSERT_EQ(logged.size(), 1u);
    // JNI's own modified UTF-8 would write the emoji as two three-byte surrogates and the NUL as
    // C0 80; this expects standard UTF-8, with EF BF BD (U+FFFD) before "alone".
    const char raw[] = "no games service \xF0\x9F\x8E\xAE, \xEF\xBF\xBD alone, \0 inside";
    const std::string text(raw, sizeof raw - 1);  // the NUL inside included
    EXPECT_NE(logged[0].find(text), std::string::npos) << logged[0];
}

}  // namespace
