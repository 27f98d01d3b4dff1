#pragma once
// The solver bot: plays level mode through the same input as a player. Before
// each frame it reads the live play scene — the wheel in play, its turn,
// speed and direction, which parts take a pin, the pins stuck in the wheel,
// the obstacle rings — forecasts the flight of a pin thrown now (BotModel.h)
// and, when that pin would land, presses the pointer below the throw line;
// after the frame it lets go. It never calls the game to throw.
//
// It waits for a throw that lands in every way the wheel may turn (a pending
// direction draw has two outcomes; a slow-down may start). The longer no such
// throw comes, the more it accepts: slimmer margins first, then throws that
// land in most of the ways, then in any. It does nothing while the auto-hit
// power-up throws for it.
//
// The flight is calibrated from real throws: the pin's speed from its first
// frames of flight, and the step of the contact from when the game reports
// it.
#include "game/bot/BotModel.h"
#include "game/bot/Player.h"
#include "game/bot/PlayView.h"
#include "game/play/ObstacleController.h"

#include "engine/object/World.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

class Bot : public Player {
  public:
    /// What the bot learnt about throws; kept across attempts and scenes.
    struct Calibration {
        float speed = 0;        // units per second; 0 until measured
        float contactBias = 0;  // see bot::Flight
        int contactsSeen = 0;
    };

    explicit Bot(pw::World& world) : world_(world), view_(world) {}

    /// Reads the scene and presses the pointer when a throw now lands.
    void beforeFrame() override;
    /// Lets go of the pointer and watches the frame's outcome.
    void afterFrame() override;

    const Stats& stats() const override { return stats_; }
    Calibration& calibration() { return calibration_; }
    /// Forgets what belongs to one scene (the wheel's timing, the pin in
    /// flight); the solver needs no seed of its own.
    void sceneChanged(uint32_t seed) override;
    /// Prints every throw and its forecast to the log.
    bool verbose = false;

  private:
    bool readShot(bot::Shot& shot, bot::WheelMotion& motion, bot::WheelEvents& events, bool& anyTarget);
    void watchFlight();
    /// Whether the level counted a landing since the throw.
    bool landedSince() const;

    pw::World& world_;
    PlayView view_;
    // Lists kept from frame to frame: once warm, planning allocates nothing.
    bot::Shot shot_;
    bot::Timeline timeline_;
    std::vector<bot::Scenario> scenarios_;
    std::vector<bot::ObstacleTrack> trackPool_;
    ObstacleController::RingState ringState_;
    std::vector<float> angles_;
    Stats stats_;
    Calibration calibration_;

    // The pin waiting and how long the bot has waited for a good throw.
    pw::ObjectId waitingPinId_{};
    int framesWaited_ = 0;
    float lastClearance_ = -1;

    // The pin in flight.
    pw::Handle<pw::GameObject> flying_;
    bool inFlight_ = false;
    int pinCountAtThrow_ = 0;
    pw::ObjectId flowAtThrow_{};
    long flightStartStep_ = 0;
    int predictedContact_ = 0;  // steps after the tap frame's first step
    int predictedPart_ = -1;
    float lastTip_ = 0, launchTip_ = 0;
    long lastTipStep_ = 0;
    long firstMovingStep_ = -1;
    float firstMovingTip_ = 0;
    float measuredSpeed_ = 0;
    bool pressed_ = false;
    glm::vec2 pressedAt_{0};
};
