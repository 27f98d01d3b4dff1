#pragma once
// Plays levels with the solver bot or the human-like player (Player.h).
// playLevel and the all-levels run play attempt after attempt of one level,
// each reloading the play scene, so it starts from the level's first wheel
// with three hearts; an attempt ends cleared (the level's success), failed
// (the failed screen, or the revive offer, which they decline), given up (no
// landing for a long while) or hung (nothing to throw and no screen up for
// seconds: a fault of the game). measureLevel plays a set number of
// attempts and takes the revive offer, for the difficulty report. playOn is
// the attract mode: it plays on through the game's own screens; each load of
// the play scene starts an attempt there (the game's retry and next level,
// or the runner's restart after a stall), which ends at the level-complete
// or the failed screen (a revive offer it takes).
//
// Every attempt of a level runs under its own seed, derived from the base
// seed, the level and the attempt number, so a level's result is the same
// whether it is played alone or in a run of many.
#include "game/bot/HumanPlayer.h"
#include "game/bot/Player.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace pw {
class World;
}

struct LevelResult {
    int level = 0;
    bool cleared = false;
    int attempts = 0;
    double simulatedSeconds = 0;
};

/// How hard a level was for the player over a set number of attempts.
struct LevelReport {
    int level = 0;
    int attempts = 0;
    int cleared = 0;            // with the three hearts
    int clearedRevived = 0;     // only after the revive
    long heartsLostInClears = 0;
    int gaveUp = 0;             // attempts with no landing for a long while
    int hung = 0;               // attempts the game left with nothing to do
    long lostPins = 0;          // pins that neither landed nor failed in time
    double seconds = 0;         // played, over all attempts

    float clearRate() const { return attempts ? float(cleared) / float(attempts) : 0.f; }
    float revivesNeeded() const { return attempts ? float(clearedRevived) / float(attempts) : 0.f; }
    float heartsLostPerClear() const {
        const int clears = cleared + clearedRevived;
        return clears ? float(heartsLostInClears) / float(clears) : 0.f;
    }
};

enum class PlayerKind { Solver, Human };

struct RunnerOptions {
    PlayerKind player = PlayerKind::Solver;
    HumanTiming human;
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
    /// Plays `attempts` attempts of `level`, cleared or not, watching the
    /// revive video when it is offered.
    LevelReport measureLevel(int level, int attempts);
    /// Plays on from the saved progress as a player would, through every
    /// screen: after a win it takes the reward and goes on to the next level,
    /// offered a revive it watches the video, failed it retries. Runs until
    /// `frame` returns false or `maxFrames` frames have run (0: no limit);
    /// each screen stays up `pauseSeconds` (at least a little) before its
    /// button is tapped.
    void playOn(long maxFrames, float pauseSeconds);
    /// The seed of one attempt.
    static uint32_t seedFor(uint32_t base, int level, int attempt);

    Player& player() { return *player_; }
    bool windowClosed() const { return closed_; }

  private:
    enum class End { Running, Cleared, Failed };
    End attemptState(bool takeRevive) const;
    void startAttempt(int level, int attempt, uint32_t seed);
    void endAttempt(int level, int attempt, End end);
    /// What one attempt came to.
    struct Attempt {
        End end = End::Running;
        bool revived = false;
        bool gaveUp = false;
        bool hung = false;
    };
    /// Runs frames until the attempt ends (End::Running when the window
    /// closed or the frames ran out); the revive is watched when asked.
    Attempt runAttempt(long& framesLeft, bool takeRevive);

    pw::World& world_;
    std::function<bool()> frame_;
    RunnerOptions options_;
    std::unique_ptr<Player> player_;
    bool closed_ = false;
};
