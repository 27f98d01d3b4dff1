#pragma once
// The solver bot in endless mode: plays through the same taps as a player.
// Before each frame it reads the endless wheel, the pins stuck in it with
// their colours and the colour of the waiting pin, forecasts where a pin
// thrown now would land among the stuck pins (BotModel.h), and taps when it
// lands safely in the best place there is: next to a pair of its colour
// (a merge), else next to one pin of its colour, else in a wide gap that
// parts no pair. The longer it waits, the less it asks for.
#include "game/bot/BotModel.h"

#include "engine/object/World.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

class EndlessBot {
  public:
    struct Stats {
        long throws = 0;
        long landings = 0;
        long failures = 0;
    };

    explicit EndlessBot(pw::World& world) : world_(world) {}

    /// Reads the scene and presses the pointer when a throw now is good.
    void beforeFrame();
    /// Lets go of the pointer and watches the pin in flight.
    void afterFrame();
    /// Forgets the scene that was (a new run).
    void sceneChanged();
    const Stats& stats() const { return stats_; }
    /// Prints every throw to the log.
    bool verbose = false;

    /// How good it is for a pin of `colour` to come between `left` and
    /// `right`, with `farLeft` and `farRight` beyond them, in the wheel's
    /// circular order of colours (`pins` stuck pins before the new one).
    static int placementValue(glm::vec4 colour, glm::vec4 farLeft, glm::vec4 left, glm::vec4 right,
                              glm::vec4 farRight, int pins);

  private:
    struct Stuck {
        float angle;  // around the wheel centre, now
        glm::vec4 colour;
    };
    /// The value of landing at `at` (degrees, the stuck pins' frame) and the
    /// distance to the nearer neighbour and half the gap there.
    int valueAt(float at, glm::vec4 colour, float& nearest, float& halfGap) const;

    pw::World& world_;
    Stats stats_;
    std::vector<Stuck> stuck_;
    pw::ObjectId waitingPinId_{};
    int framesWaited_ = 0;
    int stageSeen_ = -1;
    double stageTime_ = 0;
    pw::Handle<pw::GameObject> flying_;
    bool pressed_ = false;
    glm::vec2 pressedAt_{0};
};
