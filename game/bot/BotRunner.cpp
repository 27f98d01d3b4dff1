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

namespace {

std::unique_ptr<Player> makePlayer(pw::World& world, const RunnerOptions& options) {
    if (options.player == PlayerKind::Human) {
        auto human = std::make_unique<HumanPlayer>(world, options.human);
        human->verbose = options.verbose;
        return human;
    }
    auto bot = std::make_unique<Bot>(world);
    bot->verbose = options.verbose;
    return bot;
}

}  // namespace

BotRunner::BotRunner(pw::World& world, std::function<bool()> frame, RunnerOptions options)
    : world_(world), frame_(std::move(frame)), options_(options), player_(makePlayer(world, options_)) {}

BotRunner::~BotRunner() = default;

namespace {

/// A screen's buttons have come in by then.
constexpr float kShortestDwell = 0.6f;
/// The longest the game may leave a player with nothing to throw and no
/// screen to answer (a wheel breaking and the next growing in take a second).
constexpr double kLongestWait = 10;

}  // namespace

uint32_t BotRunner::seedFor(uint32_t base, int level, int attempt) {
    return base + uint32_t(level) * 1000u + uint32_t(attempt);
}

BotRunner::End BotRunner::attemptState(bool takeRevive) const {
    const GameManager* gm = GameManager::Instance.get();
    // The revive offer: declined, it fails the attempt.
    if (gm && gm->_GameScreens.Revive && gm->_GameScreens.Revive->activeSelf())
        return takeRevive ? End::Running : End::Failed;
    const Levelhandler* flow = Levelhandler::_Instance.get();
    if (!flow || !flow->gameOverHappened()) return End::Running;
    // A failed attempt sends the level back to its first wheel; a won one
    // ends with its last wheel counted.
    return GameLevelState::currentSubLevel == 0 ? End::Failed : End::Cleared;
}

void BotRunner::startAttempt(int level, int attempt, uint32_t seed) {
    // The level dots show the played-level counter: the level asked for,
    // not wherever the save had got to.
    if (level > 0) {
        Prefs::setUnlockedLevel(level);
        Prefs::setPlayedLevel(level);
    }
    // A fresh attempt: no pins counted from the last one (a declined revive
    // leaves them counted).
    GameLevelState::pinSubCount = 0;
    pw::Random::seed(seed);
    if (options_.attemptStarting) options_.attemptStarting(level, attempt, seed);
    world_.loadSceneNow(kGamePlaySceneName);
    player_->sceneChanged(seed);
}

void BotRunner::endAttempt(int level, int attempt, End end) {
    if (closed_ || !options_.attemptEnded) return;
    options_.attemptEnded(level, attempt, end == End::Cleared);
}

BotRunner::Attempt BotRunner::runAttempt(long& framesLeft, bool takeRevive) {
    Attempt out;
    long landings = player_->stats().landings;
    double lastProgress = world_.clock().time, lastChance = lastProgress;
    // The revive offer's button is tapped where it is drawn, as on screen.
    ScreenPlayer screens(world_, kShortestDwell);
    for (;;) {
        if (framesLeft == 0) return out;
        const GameManager* gm = GameManager::Instance.get();
        const bool offered = takeRevive && gm && gm->_GameScreens.Revive && gm->_GameScreens.Revive->activeSelf();
        out.revived = out.revived || offered;
        if (!(takeRevive && screens.beforeFrame())) player_->beforeFrame();
        if (!frame_()) {
            closed_ = true;
            return out;
        }
        if (framesLeft > 0) --framesLeft;
        player_->afterFrame();
        out.end = attemptState(takeRevive);
        if (out.end != End::Running) return out;
        if (offered || player_->stats().landings != landings) {
            landings = player_->stats().landings;
            lastProgress = world_.clock().time;
        }
        // The game must keep giving the player something to do: a pin to
        // throw, the power-up throwing, or a screen to answer.
        const Levelhandler* flow = Levelhandler::_Instance.get();
        if (offered || (flow && (flow->waitingPin() || flow->_hasPowerupEnabled)))
            lastChance = world_.clock().time;
        else if (world_.clock().time - lastChance > kLongestWait) {
            pw::log::warn("bot: level {} wheel {} hung: nothing to throw for {} s", GameLevelState::currentLevel,
                          GameLevelState::currentSubLevel, kLongestWait);
            out.end = End::Failed;
            out.hung = true;
            return out;
        }
        if (world_.clock().time - lastProgress > options_.stallSeconds) {
            pw::log::warn("bot: level {} wheel {} stalled: no landing for {} s", GameLevelState::currentLevel,
                          GameLevelState::currentSubLevel, options_.stallSeconds);
            out.end = End::Failed;
            out.gaveUp = true;
            return out;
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
        const End end = runAttempt(unlimited, false).end;
        endAttempt(level, result.attempts, end);
        if (end == End::Cleared) {
            result.cleared = true;
            break;
        }
    }
    result.simulatedSeconds = world_.clock().time - start;
    const Player::Stats& stats = player_->stats();
    pw::log::info("bot: level {}: {} throws, {} pins lost, {} risky throws so far; {:.1f} s played", level,
                  stats.throws, stats.failures, stats.riskyThrows, result.simulatedSeconds);
    return result;
}

LevelReport BotRunner::measureLevel(int level, int attempts) {
    LevelReport report;
    report.level = level;
    const double start = world_.clock().time;
    long unlimited = -1;
    for (int a = 1; a <= attempts && !closed_; ++a) {
        startAttempt(level, a, seedFor(options_.seed, level, a));
        const long failuresBefore = player_->stats().failures, lostBefore = player_->stats().lostPins;
        const Attempt attempt = runAttempt(unlimited, true);
        endAttempt(level, a, attempt.end);
        if (closed_) break;
        ++report.attempts;
        report.lostPins += player_->stats().lostPins - lostBefore;
        if (attempt.gaveUp) ++report.gaveUp;
        if (attempt.hung) ++report.hung;
        if (attempt.end != End::Cleared) continue;
        attempt.revived ? ++report.clearedRevived : ++report.cleared;
        report.heartsLostInClears += player_->stats().failures - failuresBefore;
    }
    report.seconds = world_.clock().time - start;
    return report;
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
            player_->sceneChanged(seedFor(options_.seed, level, attempt));
            failedShown = false;
            lastProgress = world_.clock().time;
        }
        const bool onScreen = screens.beforeFrame();
        if (!onScreen) player_->beforeFrame();
        if (!frame_()) {
            closed_ = true;
            break;
        }
        if (framesLeft > 0) --framesLeft;
        player_->afterFrame();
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
        if (onScreen || player_->stats().landings != landings) {
            landings = player_->stats().landings;
            lastProgress = world_.clock().time;
        } else if (world_.clock().time - lastProgress > options_.stallSeconds) {
            pw::log::warn("bot: level {} wheel {} stalled: no landing for {} s; playing it again",
                          GameLevelState::currentLevel, GameLevelState::currentSubLevel, options_.stallSeconds);
            restart();
        }
    }
}
