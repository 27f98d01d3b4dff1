#pragma once
// The solver bot's forecast: where the wheel, the pins stuck in it and the
// obstacle rings will be while a pin thrown now is in flight, and whether
// that pin would land. Everything here is plain data and pure functions, so
// the aiming can be tested without a scene; Bot.cpp fills these records from
// the live play scene each frame.
//
// Time is counted in frames from the tap: frame 0 is the frame the tap is fed
// into (its physics steps run before the pin is released, so the pin starts
// moving with the first physics step of frame 1). Physics steps are numbered
// globally from 1 (the first step of frame 0). The wheel turns in each physics
// step by (Speed + 25) × Direction × step; Speed and the slow-down timer move
// once a frame after the steps; the wheel's random direction draws and
// slow-down starts are made after that, and show from the next frame on.
//
// Angles are degrees around the wheel centre in its plane, atan2(x, z): 0 is
// the top of the screen, 180 the launch point, where every pin strikes.
#include <vector>

namespace bot {

inline constexpr float kStrikeAngle = 180.f;
/// The wheel's speed while the auto-hit power-up runs (direction ignored).
inline constexpr float kAutoHitSpeed = 200.f;
/// Added to every wheel speed.
inline constexpr float kSpeedFloor = 25.f;

/// a brought into [0, 360).
float wrap360(float a);
/// The signed difference a − b brought into [−180, 180).
float angleDelta(float a, float b);

// ---- Frames and physics steps ---------------------------------------------------

struct Clockwork {
    double time = 0;       // the clock after the last frame
    double fixedTime = 0;  // physics time simulated so far
    float frameDelta = 1.f / 60.f;
    float fixedDelta = 0.02f;
};

/// The coming frames and the physics steps they run.
struct Timeline {
    std::vector<double> frameTime;  // the clock during frame j
    std::vector<int> stepFrame;     // stepFrame[s] = frame of global step s (index 0 unused)
    int releaseStep = 0;            // steps run before the pin moves (those of frame 0)
    float frameDelta = 1.f / 60.f;
    float fixedDelta = 0.02f;

    int steps() const { return int(stepFrame.size()) - 1; }
};

/// Plans `frames` frames the way the frame loop accumulates its physics steps.
Timeline planFrames(const Clockwork& clock, int frames);
/// The same into `out`, whose lists keep their room.
void planFrames(const Clockwork& clock, int frames, Timeline& out);

// ---- The wheel's turn -------------------------------------------------------------

struct WheelMotion {
    float speed = 0;         // WheelController Speed
    float direction = 1;     // +1 or −1
    float slowDownLeft = 0;  // the slow-down timer
    float wheelSpeed = 0;    // the definition's WheelSpeed, restored when a slow-down ends
    bool autoHit = false;    // the power-up spins the wheel at 200 °/s
};

/// The random changes that may come while the pin flies.
struct WheelEvents {
    /// Clock times of the coming direction draws (each keeps or flips the
    /// direction with even odds).
    std::vector<double> directionDraws;
    /// Whether the wheel may start a slow-down (its period is not known
    /// exactly, so a start is assumed possible at any time it has none).
    bool slowDowns = false;
};

/// The coming direction draws of a wheel whose draws began at `setUp` (the
/// first a second later, then every `period`), due within [from, to] the way
/// the engine's repeated calls fall due.
std::vector<double> directionDraws(double setUp, float period, double from, double to);

/// One way the wheel may turn: turn[s] = degrees turned after global step s.
struct Scenario {
    std::vector<float> turn;
    double weight = 1;  // its probability, the weights of all adding to 1
};

/// Steps the wheel's motion through the timeline with the changes given.
/// `draws` pairs each direction draw with the direction it gives;
/// `slowDownFrame` is the frame whose end starts a slow-down (−1: none).
std::vector<float> simulateTurn(WheelMotion motion, const Timeline& timeline,
                                const std::vector<std::pair<double, float>>& draws, int slowDownFrame);
/// The same into `turn`, which keeps its room.
void simulateTurn(WheelMotion motion, const Timeline& timeline, const std::vector<std::pair<double, float>>& draws,
                  int slowDownFrame, std::vector<float>& turn);

/// Every way the wheel may turn: both outcomes of each direction draw in the
/// window, and (when slow-downs are possible) none, one starting at once or
/// one starting half-way.
std::vector<Scenario> wheelScenarios(const WheelMotion& motion, const WheelEvents& events,
                                     const Timeline& timeline);
/// The same into `out`, whose scenarios keep their room.
void wheelScenarios(const WheelMotion& motion, const WheelEvents& events, const Timeline& timeline,
                    std::vector<Scenario>& out);

// ---- What the pin may meet ----------------------------------------------------------

struct PartView {
    float angle = 0;          // where its middle is now
    bool present = true;      // false once a removing wheel took it away
    bool acceptable = false;  // a pin striking it lands
    float outerRadius = 1;    // its outer face's distance from the centre
};

struct StuckPin {
    float angle = 0;  // now
    float innerRadius = 0, outerRadius = 0;
    float halfWidth = 0.03f;
};

struct ObstacleTrack {
    float radius = 0;    // distance of the body from the centre
    float halfSize = 0;  // half its largest extent
    /// Per frame j: where the body may be while frame j's steps run: an
    /// angle and a spread on either side (0 when certain).
    std::vector<float> angle, spread;
};

struct Flight {
    float tipStart = 2.85f;  // distance of the pin's tip from the centre before the throw
    float speed = 10;        // units per second
    float length = 0.7f;
    float halfWidth = 0.03f;
    /// Extra distance the pin travels past the face before the contact is
    /// reported (calibrated from real throws).
    float contactBias = 0;
};

struct Margins {
    float edge = 3;          // degrees from a part edge beyond the pin's own width
    float pin = 3;           // degrees from a stuck pin beyond both widths
    float obstacle = 0.05f;  // distance from an obstacle beyond both sizes
};

struct Shot {
    std::vector<PartView> parts;  // in wheel order: part i + 1 follows part i round the wheel
    std::vector<StuckPin> pins;
    std::vector<ObstacleTrack> obstacles;
    Flight flight;
};

/// What one scenario of a throw now would do.
struct Outcome {
    bool lands = false;
    int part = -1;            // the part struck (−1: none)
    int contactStep = -1;     // global step of the contact
    float clearance = 0;      // degrees to the nearest edge that would fail
    const char* danger = "";  // what would fail it ("edge", "pin", "obstacle", "gap", "part")
};

struct Verdict {
    bool safe = false;      // lands in every scenario
    double landWeight = 0;  // probability of landing
    Outcome likely;         // the outcome of the most likely scenario
};

/// The fate of a throw now under one scenario.
Outcome predictThrow(const Shot& shot, const Timeline& timeline, const std::vector<float>& turn,
                     const Margins& margins);
/// Judges a throw now under every scenario.
Verdict judgeThrow(const Shot& shot, const Timeline& timeline, const std::vector<Scenario>& scenarios,
                   const Margins& margins);

/// The tip's distance from the centre after `m` steps of flight.
float tipAfter(const Flight& flight, const Timeline& timeline, int m);

}  // namespace bot
