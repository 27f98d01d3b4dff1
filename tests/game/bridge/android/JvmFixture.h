#pragma once
// A JVM for the phone bridge's tests, over the stand-in Java classes under
// java/ (PINWHEEL_TEST_CLASSES), and the two calls SDL answers for the bridge
// on the phone. It defines those calls: include it in one file of a test
// program.
#include "engine/platform/base/Log.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace jvm {

inline JNIEnv* g_env = nullptr;
inline jobject g_activity = nullptr;  // a global reference

/// The JVM's JNIEnv, made the first time (a process can make only one JVM):
/// -Xrs leaves the process's signals (Ctrl+C, a timeout's) as they were.
/// Null when it could not be made.
inline JNIEnv* start() {
    if (g_env) return g_env;
    std::string classPath = "-Djava.class.path=" PINWHEEL_TEST_CLASSES;
    JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{JNI_VERSION_1_8, 2, options, JNI_FALSE};
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) return nullptr;
    JNIEnv* e = static_cast<JNIEnv*>(env);
    jclass activityClass = e->FindClass("android/app/Activity");
    if (!activityClass) return nullptr;
    jobject activity = e->NewObject(activityClass, e->GetMethodID(activityClass, "<init>", "()V"));
    g_activity = e->NewGlobalRef(activity);
    e->DeleteLocalRef(activity);
    e->DeleteLocalRef(activityClass);
    return g_env = e;
}

/// The calls the stand-in JarClass has had since the last take, one a line.
inline std::string takeCalls() {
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

/// A case over the JVM, with the lines it logs.
class Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(start(), nullptr) << "no JVM could be made over " PINWHEEL_TEST_CLASSES;
        takeCalls();  // what an earlier case left
        pw::log::setSink([this](pw::log::Level, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override { pw::log::setSink({}); }

    std::vector<std::string> logged;
};

}  // namespace jvm

// What SDL hands the bridge on the phone: the game thread's JNIEnv, and the
// activity as a new local reference, which the caller deletes.
extern "C" void* SDL_AndroidGetJNIEnv() {
    return jvm::g_env;
}
extern "C" void* SDL_AndroidGetActivity() {
    return jvm::g_env->NewLocalRef(jvm::g_activity);
}
