// A failed attempt of the bot, recorded as the bot writes it with
// --failed-replays, plays back to the same end in a fresh run: an attempt of
// one level, and attempts of the attract mode, whichever came before them.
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

/// The state a replay plays back to, in a fresh run on a data folder of its own.
nlohmann::json playedBack(const pwtest::TempFolder& dir, const std::string& replay, const std::string& name) {
    std::ofstream(dir.file(name + ".replay")) << replay;
    pw::SettingsSources sources;
    sources.args = {"--headless", "--replay", dir.file(name + ".replay"), "--data", dir.file(name)};
    sources.programPath = pw::currentProgramPath();
    pw::App again(pw::resolveSettings(sources), pw::AppConfig{registerGameScenes, kFirstScene});
    EXPECT_EQ(again.run(), pw::kExitOk);
    return state(again.world());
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

    EXPECT_EQ(playedBack(dir, replay, "failed"), recorded);
}

// The attract mode's attempts: the first starts with the runner's own load
// of the play scene, the next with the game's, as "Retry" reloads it at the
// end of a frame, in whatever phase the fixed steps were. A finger tapping
// on its own besides the bot's throws makes them fail.
TEST(FailedAttemptReplay, AttractModeAttemptsPlayBackToTheirEnds) {
    pwtest::TempFolder dir;
    auto app = pwtest::openApp("GamePlayScene", dir.file("data"), true);
    RunnerOptions options;
    options.seed = 5;
    struct Failed {
        std::string replay;
        nlohmann::json end;
    };
    std::vector<Failed> failed;
    options.attemptStarting = [&](int, int, uint32_t seed) { app->startRecording(seed, "GamePlayScene"); };
    options.attemptEnded = [&](int, int, bool cleared) {
        std::string replay = app->stopRecording();
        if (!cleared) failed.push_back({std::move(replay), state(app->world())});
    };
    long frames = 0;
    auto frame = [&] {
        pw::Input& input = app->world().input();
        const glm::vec2 at = glm::vec2(input.screenSize()) * glm::vec2(0.5f, 0.15f);
        if (frames % 24 == 0) input.press(at);
        if (frames % 24 == 1) input.release(at);
        ++frames;
        return failed.size() < 2 && app->frame();
    };
    BotRunner runner(app->world(), frame, options);
    runner.playOn(60 * 600, 0);
    ASSERT_EQ(failed.size(), 2u) << "two failed attempts in ten minutes of play";
    app.reset();

    for (size_t k = 0; k < failed.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(playedBack(dir, failed[k].replay, "attempt" + std::to_string(k)), failed[k].end);
    }
}

}  // namespace
