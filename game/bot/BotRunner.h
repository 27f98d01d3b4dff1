#pragma once
// Plays levels with the solver bot. playLevel and the all-levels run play
// attempt after attempt of one level, each reloading the play scene, so it
// starts from the level's first wheel with three hearts; an attempt ends
// cleared (the level's success), failed (the failed screen, or the revive
// offer, which they decline) or stalled (no landing for a long while).
// playOn is the attract mode: it plays on through the game's own screens;
// each load of the play scene starts an attempt there (the game's retry and
// next level, or the runner's restart after a stall), which ends at the
// level-complete or the failed screen (a revive offer it takes).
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
    /// Told as each attempt starts: after its seed and the saved level are
    /// set, before its scene loads (a recording of the attempt starts here).
    std::function<void(int level, int attempt, uint32_t seed)> attemptStarting;
    /// Told as each attempt ends, cleared or not (a window closed mid-way
    /// ends none).
    std::function<void(int level, int attempt, bool cleared)> attemptEnded;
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
    /// Plays on from the saved progress as a player would, through every
    /// screen: after a win it takes the reward and goes on to the next level,
    /// offered a revive it watches the video, failed it retries. Runs until
    /// `frame` returns false or `maxFrames` frames have run (0: no limit);
    /// each screen stays up `pauseSeconds` (at least a little) before its
    /// button is tapped.
    void playOn(long maxFrames, float pauseSeconds);
    /// The seed of one attempt.
    static uint32_t seedFor(uint32_t base, int level, int attempt);

    Bot& bot() { return *bot_; }
    bool windowClosed() const { return closed_; }

  private:
    enum class End { Running, Cleared, Failed };
    End attemptState() const;
    void startAttempt(int level, int attempt, uint32_t seed);
    void endAttempt(int level, int attempt, End end);
    /// Runs frames until the attempt ends; false when the window closed.
    End runAttempt(long& framesLeft);

    pw::World& world_;
    std::function<bool()> frame_;
    RunnerOptions options_;
    std::unique_ptr<Bot> bot_;
    bool closed_ = false;
};
