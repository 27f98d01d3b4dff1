// The phone's native bridge over an older Java class that declares none of
// the game's native entry points: each is named once, when the class is
// found, and the calls still go through.
#include "game/bridge/NativeBridge.h"
#include "game/bridge/android/JvmFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using JniBridgeOverAnOlderClass = jvm::Test;

TEST_F(JniBridgeOverAnOlderClass, NamesEachMissingEntryPointOnceAndTheCallsGoThrough) {
    const std::unique_ptr<NativeBridge> bridge = NativeBridge::platform();
    bridge->call("initialize", {});
    bridge->call("initialize", {});
    EXPECT_FALSE(jvm::g_env->ExceptionCheck());
    // Four lines, and none for the calls: the class has initialize.
    const char* const entryPoints[] = {"Receiver", "SetExternalPreferences", "SetMainActivityClassName",
                                       "ScreenShotPath"};
    ASSERT_EQ(logged.size(), std::size(entryPoints));
    for (size_t i = 0; i < logged.size(); ++i)
        EXPECT_NE(logged[i].find("no native " + std::string(entryPoints[i]) + "(String)"), std::string::npos)
            << logged[i];
    EXPECT_TRUE(bridge->takeMessages().empty());
}

}  // namespace
