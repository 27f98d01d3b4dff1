#pragma once
// What the runners (BotRunner, the difficulty report) need of a player that
// plays level mode by itself: it looks at the scene before each frame and
// may press the pointer, lets go after it, and counts its throws. Two play:
// the solver (Bot.h), which forecasts the wheel to the physics step, and the
// human-like player (HumanPlayer.h), which sees only what is on the screen.
#include <cstdint>

class Player {
  public:
    struct Stats {
        long throws = 0;
        long landings = 0;
        long failures = 0;
        long riskyThrows = 0;  // the solver: taken with less than every way landing
        /// Thrown pins that neither landed nor failed within two seconds.
        long lostPins = 0;
    };

    virtual ~Player() = default;
    /// Reads the scene and presses the pointer when it throws.
    virtual void beforeFrame() = 0;
    /// Lets go of the pointer and watches the frame's outcome.
    virtual void afterFrame() = 0;
    /// Forgets what belongs to one scene; an attempt seeded `seed` begins.
    virtual void sceneChanged(uint32_t seed) = 0;
    virtual const Stats& stats() const = 0;
};
