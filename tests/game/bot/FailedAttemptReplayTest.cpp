// A failed attempt of the bot, recorded as the bot writes it with
// --failed-replays, plays back to the same end in a fresh run.
#include "game/bot/BotRunner.h"

#include "engine/object/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Snapshot.h"
#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The scene's objects, without the clock (the bot's attempt began later in
// its run than the replay's run begins).
nlohmann::json state(const pw::World& world) {
    nlohmann::json s = pw::makeSnapshot(world);
    s.erase("frame");
    s.erase("time");
    return s;
}

TEST(FailedAttemptReplay, PlaysBackToTheSameEnd) {
    pwtest::TempFolder dir;
    auto app = pwtest::openApp("GamePlayScene", dir.file("data"), true);
    RunnerOptions options;
    options.maxAttempts = 1;
    options.seed = 3;
    // No landing within half a second counts as a failure: the first attempt
    // fails after a throw or two.
    options.stallSeconds = 0.5f;
    std::string replay;
    bool failed = false;
    options.attemptStarting = [&](int, int, uint32_t seed) { app->startRecording(seed, "GamePlayScene"); };
    options.attemptEnded = [&](int, int, bool cleared) {
        replay = app->stopRecording();
        failed = !cleared;
    };
    BotRunner runner(app->world(), [&] { return app->frame(); }, options);
    runner.playLevel(2);
    ASSERT_TRUE(failed);
    ASSERT_NE(replay.find(" press "), std::string::npos) << "the attempt threw nothing:\n" << replay;
    const nlohmann::json recorded = state(app->world());
    app.reset();

    std::ofstream(dir.file("failed.replay")) << replay;
    pw::SettingsSources sources;
    sources.args = {"--headless", "--replay", dir.file("failed.replay"), "--data", dir.file("other")};
    sources.programPath = pw::currentProgramPath();
    pw::App again(pw::resolveSettings(sources), pw::AppConfig{registerGameScenes, kFirstScene});
    ASSERT_EQ(again.run(), pw::kExitOk);
    EXPECT_EQ(state(again.world()), recorded);
}

}  // namespace
