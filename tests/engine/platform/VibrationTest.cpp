/*
 * Checks that each vibrate call is counted, whatever the haptics can do, and that vibration works
 * again after a shutdown.
 */
#include "engine/platform/Vibration.h"
#include "engine/platform/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Vibration, CountsEveryCallAndLogsAMissingDeviceOnce) {
    std::vector<std::string> lines;
    pw::log::setSink([&](pw::log::Level, std::string_view line) { lines.emplace_back(line); });
    // The count is shared by the whole process, so the tests compare with its value at their start
    // and not with zero.
    long before = pw::vibrationCount();
    for (int i = 0; i < 3; ++i) pw::vibrate();
    pw::log::setSink({});

    EXPECT_EQ(pw::vibrationCount(), before + 3);
    EXPECT_LE(lines.size(), 1u) << "the state of the haptics is told once, not per call";
    pw::shutdownVibration();
}

TEST(Vibration, StartsAgainAfterShutdown) {
    long before = pw::vibrationCount();
    pw::shutdownVibration();  // harmless before any use
    pw::vibrate();
    pw::shutdownVibration();
    pw::vibrate();
    EXPECT_EQ(pw::vibrationCount(), before + 2);
    pw::shutdownVibration();
}

}  // namespace
