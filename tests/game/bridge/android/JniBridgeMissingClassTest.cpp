// The phone's native bridge built for a Java class the app does not have (a
// wrong PINWHEEL_JAR_CLASS, a class renamed by the app's build): it says so
// once, every call is then a no-op, and nothing is left pending in the JVM.
#include "game/bridge/NativeBridge.h"
#include "game/bridge/android/JvmFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using JniBridgeWithoutItsClass = jvm::Test;

TEST_F(JniBridgeWithoutItsClass, SaysSoOnceAndEveryCallIsANoOp) {
    const std::unique_ptr<NativeBridge> bridge = NativeBridge::platform();
    bridge->call("initialize", {});
    bridge->call("submitScore", {1, 120});
    EXPECT_FALSE(jvm::g_env->ExceptionCheck());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("com/pinwheel/bridge/NoSuchClass"), std::string::npos) << logged[0];
    EXPECT_EQ(jvm::takeCalls(), "");
}

}  // namespace
