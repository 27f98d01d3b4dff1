#pragma once
// A player who plays as a person would (`pinwheel --autoplay=human`), to
// measure how hard a level feels rather than whether it can be cleared.
//
// It sees what is on the screen: where the wheel's parts, the pins stuck in
// them and the obstacles are, and how fast they have been turning. It knows
// nothing of what the wheel will do next: it expects everything to go on
// turning as it saw it turn, so a reversal or a slow-down surprises it.
// What it sees reaches its plan a reaction time late (drawn afresh for each
// pin, log-normal around a median), so it keeps planning with the old turn
// for that long after a change. It aims a throw at the middle of the next
// opening wide enough to be sure of, commits to the tap a moment before,
// and taps off the planned moment by a timing error (normal, zero mean).
// Now and then it hurries: it takes the first opening, near its start.
//
// It throws only by pressing the pointer below the throw line, and draws its
// own numbers from a generator seeded with the attempt's seed, so a run is
// the same every time and the game's own random draws are left alone.
//
// It also watches the game: a thrown pin that has neither landed nor failed
// within two seconds is counted in stats().lostPins.
#include "game/bot/BotModel.h"
#include "game/bot/Player.h"
#include "game/bot/PlayView.h"

#include "engine/object/World.h"

#include <glm/vec2.hpp>

#include <deque>
#include <random>
#include <utility>
#include <vector>

/// How quick and how steady the player is. The defaults are typical of
/// adults in simple visual reaction tasks (a median near a quarter of a
/// second, a spread of a few tens of milliseconds) and in timing a tap to a
/// moving target (errors of a few tens of milliseconds).
struct HumanTiming {
    float reactionMedian = 0.25f;  // seconds from seeing to using what was seen
    float reactionSpread = 0.04f;  // seconds, about one standard deviation
    float timingError = 0.03f;     // seconds, one standard deviation of the tap
    float hurryChance = 0.15f;     // of each pin, 0 to 1
};

namespace human {

/// Where a throw is aimed among the coming frames: `lands[k]` says whether
/// a tap k frames from now would land, as the player expects the wheel to
/// turn. Calm, it takes the first opening at least `widest` frames long (or
/// the widest when none is) and aims `lead` frames inside it, or at its
/// middle when it is shorter than twice that; an opening already open is
/// aimed at now when `lead` frames of it are left. In a hurry it aims at the
/// first opening, a frame after it opens. −1 when no tap in the frames
/// given would land.
int aimFrame(const std::vector<bool>& lands, bool hurry, int widest, int lead);

/// The player's dice: uniform, log-normal and normal draws from a seeded
/// generator, mapped by hand so the numbers are the same everywhere.
class Dice {
  public:
    explicit Dice(uint32_t seed = 0) : engine_(seed) {}
    void seed(uint32_t seed) { engine_.seed(seed); }
    /// A float in [0, 1).
    float uniform();
    /// A normal draw of mean 0 and standard deviation 1.
    float normal();
    /// A reaction time of the timing's median and spread, in seconds.
    float reaction(const HumanTiming& timing);

  private:
    std::mt19937 engine_;
};

}  // namespace human

class HumanPlayer : public Player {
  public:
    HumanPlayer(pw::World& world, HumanTiming timing) : world_(world), view_(world), timing_(timing) {}

    void beforeFrame() override;
    void afterFrame() override;
    void sceneChanged(uint32_t seed) override;
    const Stats& stats() const override { return stats_; }
    /// Prints every throw and what the player expected to the log.
    bool verbose = false;

  private:
    /// One look at the screen after a frame.
    struct Sight {
        double time = 0;
        float wheelAngle = 0;                                 // the wheel's turn
        std::vector<std::pair<pw::ObjectId, float>> rings;  // each ring's turn
    };
    /// The latest look taken by `time`, or nullptr.
    const Sight* sightAt(double time) const;
    /// The turning speeds (signed degrees per second) the player saw a
    /// reaction time before `now`: the wheel's, and each ring's in the order
    /// of the latest look. False when it has not watched for that long.
    bool seenTurning(double now, float& wheel, std::vector<float>& rings) const;
    /// Works out the next tap for the waiting pin; false when none is due yet.
    bool plan(const bot::Shot& shot, double now);
    void watchFlight();
    void look();

    pw::World& world_;
    PlayView view_;
    HumanTiming timing_;
    human::Dice dice_;
    Stats stats_;

    std::deque<Sight> sights_;
    pw::ObjectId wheelWatched_{};

    // The waiting pin: when the player saw it, how quick the player is for
    // it, and whether the player hurries it.
    pw::ObjectId waitingPinId_{};
    double pinSeenAt_ = 0;
    float reaction_ = 0.25f;
    bool hurry_ = false;
    // The tap the player has committed to (clock time), or none.
    bool committed_ = false;
    double tapAt_ = 0;
    int expectedPart_ = -1;

    // The pin in flight.
    pw::Handle<pw::GameObject> flying_;
    bool inFlight_ = false;
    double thrownAt_ = 0;
    int pinCountAtThrow_ = 0;
    pw::ObjectId flowAtThrow_{};
    bool pressed_ = false;
    glm::vec2 pressedAt_{0};
};
