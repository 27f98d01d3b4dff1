// The phone's native bridge (game/bridge/android) calling a real JVM: the
// method signature it builds from the arguments, the activity it passes
// last, and a Java side that lacks the method or throws. The Java side is
// the stand-in under java/, which writes down each call it gets.
#include "engine/platform/base/Log.h"
#include "game/bridge/NativeBridge.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace {

JNIEnv* g_env = nullptr;
jobject g_activity = nullptr;  // a global reference

}  // namespace

// What SDL hands the bridge on the phone: the game thread's JNIEnv, and the
// activity as a new local reference, which the caller deletes.
extern "C" void* SDL_AndroidGetJNIEnv() {
    return g_env;
}
extern "C" void* SDL_AndroidGetActivity() {
    return g_env->NewLocalRef(g_activity);
}

namespace {

using Arguments = std::vector<NativeBridge::Argument>;

class JniBridge : public ::testing::Test {
  protected:
    // One JVM a process (a JVM cannot be made twice in one), over the
    // stand-in's classes; -Xrs leaves the process's signals (Ctrl+C, a
    // timeout's) as they were.
    static void SetUpTestSuite() {
        if (g_env) return;
        std::string classPath = "-Djava.class.path=" PINWHEEL_TEST_CLASSES;
        JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{JNI_VERSION_1_8, 2, options, JNI_FALSE};
        JavaVM* vm = nullptr;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, &env, &args), JNI_OK);
        g_env = static_cast<JNIEnv*>(env);
        jclass activityClass = g_env->FindClass("android/app/Activity");
        ASSERT_NE(activityClass, nullptr);
        jobject activity =
            g_env->NewObject(activityClass, g_env->GetMethodID(activityClass, "<init>", "()V"));
        g_activity = g_env->NewGlobalRef(activity);
        g_env->DeleteLocalRef(activity);
        g_env->DeleteLocalRef(activityClass);
    }

    void SetUp() override {
        ASSERT_NE(g_env, nullptr) << "no JVM";
        takeCalls();  // what an earlier case left
        pw::log::setSink([this](pw::log::Level, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override { pw::log::setSink({}); }

    /// The calls the Java side has had since the last take, one a line.
    std::string takeCalls() {
        jclass jar = g_env->FindClass("com/pinwheel/bridge/JarClass");
        jmethodID take = g_env->GetStaticMethodID(jar, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(g_env->CallStaticObjectMethod(jar, take));
        const char* chars = g_env->GetStringUTFChars(text, nullptr);
        std::string calls = chars;
        g_env->ReleaseStringUTFChars(text, chars);
        g_env->DeleteLocalRef(text);
        g_env->DeleteLocalRef(jar);
        return calls;
    }

    std::unique_ptr<NativeBridge> bridge = NativeBridge::platform();
    std::vector<std::string> logged;
};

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
    EXPECT_TRUE(logged.empty()) << logged.front();
}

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

TEST_F(JniBridge, AMethodTheJavaSideLacksIsLoggedAndLeavesNoExceptionPending) {
    bridge->call("showVideoAds", {std::string("reward")});
    EXPECT_FALSE(g_env->ExceptionCheck());
    ASSERT_EQ(logged.size(), 1u);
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

}  // namespace
