#pragma once
// ObstacleController: turns one obstacle ring (a set of obstacles around the
// wheel) about its up axis. It draws a new speed and direction every change
// period and starts a pause every pause-check period; during a pause the ring
// drops to its base speed and slows by 50 degrees per second down to about 5,
// then jumps back to base speed + 20 when the pause ends.
//
// A change or pause-check period of 0 or less means "never again": the first
// call at start-up still happens, nothing repeats.
//
// A failed attempt freezes every ring where it stands (freezeAll): the sets
// move under the wheel holder and their controllers go. The controller
// watches for the failure itself, so the rings stop in the frame the attempt
// fails even when nothing else calls freezeAll.
//
// The read-outs at the end (ringState, predictedAngles) serve the bot. Angles
// around the wheel centre are measured in the ring's plane (world x-z, the
// rings lie flat) as atan2(x, z) in degrees in [0, 360): 0 is +z (the top of
// the screen), 90 is +x, 180 is towards the launch point. A ring turning by
// +d degrees about its up axis moves every obstacle from angle φ to φ + d.
#include "engine/object/RunState.h"
#include "engine/object/World.h"

#include <limits>
#include <string>
#include <vector>

/// The ranges read from the settings and the turning under way; a copy
/// starts afresh from its settings.
struct ObstacleControllerState {
    std::vector<float> SpeedRangeList;
    std::vector<float> timeRangeList;
    std::vector<float> WaitingTimerangeList;
    std::vector<float> RepeatingIntervalsForWaitTime;

  protected:
    float speed = 0;
    int direction = 1;
    float Timer = 0;
    float _TempSpeed = 0;
    // When the repeated calls were last made and their periods (<= 0: never again).
    float changePeriod_ = 0;
    float pausePeriod_ = 0;
    double nextChange_ = 0;
    double nextPauseCheck_ = 0;
};

class ObstacleController : public pw::Behaviour<ObstacleController>, public pw::RunState<ObstacleControllerState> {
  public:
    int ObstacleID = 0;
    std::string _SpeedRange = "0";
    std::string RepeatingTime = "0";
    std::string WaitingTime = "0";
    std::string RepeatingIntervalsWaitTime = "0";

    void start() override;
    void update() override;

    /// Draws the base speed and the direction.
    void SpeedChanger();
    /// Starts a pause unless one is under way.
    void StayTimer();

    /// Stops every obstacle ring of the scene where it stands: each set moves
    /// under `GameManager.RingHolder` keeping its world placement, and its
    /// controller is removed. Safe to call more than once.
    static void freezeAll();

    // ---- Read-outs (tests, the bot) -----------------------------------------
    static constexpr float kNever = std::numeric_limits<float>::infinity();

    /// One obstacle body (an object tagged "RingPartObstacle") as seen from the wheel centre.
    struct Body {
        float angle = 0;     // degrees around the centre, see above
        float radius = 0;    // world distance from the centre in the ring's plane
        float halfSize = 0;  // half the diagonal of the body's footprint in the ring's plane (a safe margin)
    };
    struct RingState {
        float angle = 0;    // the set's own turn about its up axis, degrees in [0, 360)
        float speed = 0;    // base speed drawn last, degrees per second
        int direction = 1;  // +1 or -1
        bool paused = false;
        float pauseLeft = 0;              // seconds of the pause still to run
        float pauseSpeed = 0;             // the slowing speed during the pause
        float angularVelocity = 0;        // signed degrees per second of the next frame's turn
        float nextChangeIn = kNever;      // seconds to the next speed and direction draw
        float nextPauseCheckIn = kNever;  // seconds to the next pause check
        glm::vec3 centre{0};
        std::vector<Body> bodies;
    };
    RingState ringState() const;
    /// The same into `out`, whose lists keep their room (for a reader every frame).
    void readRingState(RingState& out) const;

    /// The signed number of degrees the ring turns in the next `t` seconds
    /// of frames `frameTime` long, assuming no random change happens in
    /// between: speed and direction stay as drawn and no new pause starts; a
    /// pause under way runs its course (slowing by 50 per second to about 5,
    /// then base speed + 20), frame by frame as update() does. The
    /// assumption holds for min(nextChangeIn, nextPauseCheckIn) of
    /// ringState(); a pause check only matters when no pause is under way.
    float predictedTurn(float t, float frameTime = 1 / 60.f) const;
    /// The angles of the ring's bodies (ringState().bodies order) after `t`
    /// seconds under the same assumption.
    std::vector<float> predictedAngles(float t, float frameTime = 1 / 60.f) const;
    /// The same from a state read just before (saves walking the ring again).
    std::vector<float> predictedAngles(const RingState& now, float t, float frameTime = 1 / 60.f) const;
    /// The same into `out`.
    void predictedAngles(const RingState& now, float t, std::vector<float>& out, float frameTime = 1 / 60.f) const;

    float baseSpeed() const { return speed; }
    int turnDirection() const { return direction; }
    float pauseLeft() const { return Timer; }
    void describe(nlohmann::json& out) const override;

  private:
    static bool attemptFailed();
    float secondsUntil(double due) const;
};

/// Degrees around a centre of a point, as atan2(x, z), in [0, 360).
float angleAroundCentre(glm::vec3 centre, glm::vec3 point);
