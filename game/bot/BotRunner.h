#pragma once
// Plays levels with the solver bot, attempt after attempt, as a player who
// retries would: each attempt reloads the play scene, so it starts from the
// level's first wheel with three hearts. An attempt ends cleared (the level's
// success), failed (the failed screen, or the revive offer, which the bot
// declines: it watches no videos) or stalled (no landing for a long while).
//
// Every attempt of a level runs under its own seed, derived from the base
// seed, the level and the attempt number, so a level's result is the same
// whether it is played alone or in a run of many.
#include <cstdint>
#include <functional>
#include <memory>

namespace pw {
class World;
}
class Bot;

struct LevelResult {
    int level = 0;
    bool cleared = false;
    int attempts = 0;
    double simulatedSeconds = 0;
};

struct RunnerOptions {
    int maxAttempts = 10;
    uint32_t seed = 0;
    /// An attempt with no landing for this long counts as failed.
    float stallSeconds = 40;
    bool verbose = false;
};

class BotRunner {
  public:
    /// `frame` runs one frame of the game (false: the window was closed).
    BotRunner(pw::World& world, std::function<bool()> frame, RunnerOptions options);
    ~BotRunner();
    BotRunner(const BotRunner&) = delete;
    BotRunner& operator=(const BotRunner&) = delete;

    /// Plays `level` until it is cleared or the attempts run out.
    LevelResult playLevel(int level);
    /// Plays on from the saved progress, level after level, until `frame`
    /// returns false or `maxFrames` frames have run (0: no limit); after each
    /// attempt the scene stays on screen `pauseSeconds` before the next.
    void playOn(long maxFrames, float pauseSeconds);
    /// The seed of one attempt.
    static uint32_t seedFor(uint32_t base, int level, int attempt);

    Bot& bot() { return *bot_; }
    bool windowClosed() const { return closed_; }

  private:
    enum class End { Running, Cleared, Failed };
    End attemptState() const;
    void startAttempt(int level, uint32_t seed);
    /// Runs frames until the attempt ends; false when the window closed.
    End runAttempt(long& framesLeft);

    pw::World& world_;
    std::function<bool()> frame_;
    RunnerOptions options_;
    std::unique_ptr<Bot> bot_;
    bool closed_ = false;
};
