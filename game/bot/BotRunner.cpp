#include "game/bot/BotRunner.h"

#include "engine/object/World.h"
#include "engine/platform/base/Log.h"
#include "engine/time/Random.h"
#include "game/bot/Bot.h"
#include "game/bot/ScreenPlayer.h"
#include "game/core/GameLevelState.h"
#include "game/core/Prefs.h"
#include "game/play/GameManager.h"
#include "game/play/Levelhandler.h"
#include "game/scenes/GamePlayScene.h"

#include <algorithm>
#include <cstdio>
#include <limits>

BotRunner::BotRunner(pw::World& world, std::function<bool()> frame, RunnerOptions options)
    : world_(world), frame_(std::move(frame)), options_(options), bot_(std::make_unique<Bot>(world)) {
    bot_->verbose = options.verbose;
}

BotRunner::~BotRunner() = default;

namespace {

/// A screen's buttons have come in by then.
constexpr float kShortestDwell = 0.6f;

}  // namespace

uint32_t BotRunner::seedFor(uint32_t base, int level, int attempt) {
    return base + uint32_t(level) * 1000u + uint32_t(attempt);
}

BotRunner::End BotRunner::attemptState() const {
    const GameManager* gm = GameManager::Instance.get();
    // The revive offer: the bot declines it, which fails the attempt.
    if (gm && gm->_GameScreens.Revive && gm->_GameScreens.Revive->activeSelf()) return End::Failed;
    const Levelhandler* flow = Levelhandler::_Instance.get();
    if (!flow || !flow->gameOverHappened()) return End::Running;
    // A failed attempt sends the level back to its first wheel; a won one
    // ends with its last wheel counted.
    return GameLevelState::currentSubLevel == 0 ? End::Failed : End::Cleared;
}

void BotRunner::startAttempt(int level, int attempt, uint32_t seed) {
    if (level > 0) Prefs::setUnlockedLevel(level);
    // A fresh attempt: no pins counted from the last one (a declined revive
    // leaves them counted).
    GameLevelState::pinSubCount = 0;
    pw::Random::seed(seed);
    if (options_.attemptStarting) options_.attemptStarting(level, attempt, seed);
    world_.loadSceneNow(kGamePlaySceneName);
    bot_->sceneChanged();
}

void BotRunner::endAttempt(int level, int attempt, End end) {
    if (closed_ || !options_.attemptEnded) return;
    options_.attemptEnded(level, attempt, end == End::Cleared);
}

BotRunner::End BotRunner::runAttempt(long& framesLeft) {
    long landings = bot_->stats().landings;
    double lastProgress = world_.clock().time;
    for (;;) {
        if (framesLeft == 0) return End::Running;
        bot_->beforeFrame();
        if (!frame_()) {
            closed_ = true;
            return End::Running;
        }
        if (framesLeft > 0) --framesLeft;
        bot_->afterFrame();
        const End end = attemptState();
        if (end != End::Running) return end;
        if (bot_->stats().landings != landings) {
            landings = bot_->stats().landings;
            lastProgress = world_.clock().time;
        }
        if (world_.clock().time - lastProgress > options_.stallSeconds) {
            pw::log::warn("bot: level {} wheel {} stalled: no landing for {} s", GameLevelState::currentLevel,
                          GameLevelState::currentSubLevel, options_.stallSeconds);
            return End::Failed;
        }
    }
}

LevelResult BotRunner::playLevel(int level) {
    LevelResult result;
    result.level = level;
    const double start = world_.clock().time;
    long unlimited = -1;
    while (result.attempts < options_.maxAttempts && !closed_) {
        ++result.attempts;
        startAttempt(level, result.attempts, seedFor(options_.seed, level, result.attempts));
        const End end = runAttempt(unlimited);
        endAttempt(level, result.attempts, end);
        if (end == End::Cleared) {
            result.cleared = true;
            break;
        }
    }
    result.simulatedSeconds = world_.clock().time - start;
    const Bot::Stats& stats = bot_->stats();
    pw::log::info("bot: level {}: {} throws, {} pins lost, {} risky throws so far; {:.1f} s played", level,
                  stats.throws, stats.failures, stats.riskyThrows, result.simulatedSeconds);
    return result;
}

namespace {

/// Tells its listener of every scene load, between the old scene's end and
/// the new one's build: the moment an attempt starts, by the game's own
/// reload (a retry, the next level) or the runner's.
class SceneLoadWatch : public pw::System {
  public:
    std::function<void()> loading;
    void sceneUnloaded() override {
        if (loading) loading();
    }
};

}  // namespace

void BotRunner::playOn(long maxFrames, float pauseSeconds) {
    if (Prefs::unlockedLevel() < 1) Prefs::OnInitialize();
    long framesLeft = maxFrames > 0 ? maxFrames : -1;
    // The game moves itself on through its screens (retries and next levels
    // reload the play scene); the runner only starts it, and starts again
    // when a scene has been left for another or an attempt stalls. Every
    // load starts an attempt under its own seed, as playLevel's do, so a
    // failed one can be recorded and replayed.
    ScreenPlayer screens(world_, std::max(pauseSeconds, kShortestDwell));
    int attempt = 0, level = 0;
    bool running = false;  // an attempt started and not yet ended
    auto endAttemptIfRunning = [&](End end) {
        if (running) endAttempt(level, attempt, end);
        running = false;
    };
    auto* watch = world_.system<SceneLoadWatch>();
    if (!watch) watch = &world_.addSystem(std::make_unique<SceneLoadWatch>());
    watch->loading = [&] {
        endAttemptIfRunning(End::Failed);  // left before its end: a stall
        const int now = Prefs::unlockedLevel();
        attempt = now == level ? attempt + 1 : 1;
        level = now;
        const uint32_t seed = seedFor(options_.seed, level, attempt);
        pw::Random::seed(seed);
        if (options_.attemptStarting) options_.attemptStarting(level, attempt, seed);
        running = true;
    };
    struct Unwatch {
        SceneLoadWatch& watch;
        ~Unwatch() { watch.loading = nullptr; }
    } unwatch{*watch};
    auto restart = [&] {
        // No pins counted from the attempt left (a stall leaves them counted).
        GameLevelState::pinSubCount = 0;
        world_.loadSceneNow(kGamePlaySceneName);
    };

    pw::ObjectId scene{};
    double lastProgress = 0;
    long landings = -1;
    bool failedShown = false;
    restart();
    while (!closed_ && framesLeft != 0) {
        GameManager* gm = GameManager::Instance.get();
        if (!gm || world_.activeSceneName() != kGamePlaySceneName) {
            restart();
            gm = GameManager::Instance.get();
        }
        if (gm && gm->id() != scene) {  // a new attempt, by the game's own reload or ours
            scene = gm->id();
            bot_->sceneChanged();
            failedShown = false;
            lastProgress = world_.clock().time;
        }
        const bool onScreen = screens.beforeFrame();
        if (!onScreen) bot_->beforeFrame();
        if (!frame_()) {
            closed_ = true;
            break;
        }
        if (framesLeft > 0) --framesLeft;
        bot_->afterFrame();
        if (screens.takeLevelCleared()) {
            endAttemptIfRunning(End::Cleared);
            std::printf("level %d cleared in %d attempts\n", GameLevelState::currentLevel, attempt);
            std::fflush(stdout);
        }
        // The attempt ends at the failed screen (a revive offer is taken).
        gm = GameManager::Instance.get();
        const bool failed = gm && gm->_GameScreens.Levelfailed && gm->_GameScreens.Levelfailed->activeInHierarchy();
        if (failed && !failedShown) endAttemptIfRunning(End::Failed);
        failedShown = failed;
        if (onScreen || bot_->stats().landings != landings) {
            landings = bot_->stats().landings;
            lastProgress = world_.clock().time;
        } else if (world_.clock().time - lastProgress > options_.stallSeconds) {
            pw::log::warn("bot: level {} wheel {} stalled: no landing for {} s; playing it again",
                          GameLevelState::currentLevel, GameLevelState::currentSubLevel, options_.stallSeconds);
            restart();
        }
    }
}
