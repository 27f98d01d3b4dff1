#pragma once
// The definition records: what an authored level and the endless mode are
// made of. Plain data with the defaults below, filled from the definition
// files (DefinitionLoader.h) and read-only once loaded. A field that holds a
// record or a list is always there; a list may be empty.
//
// Range strings hold one number or two joined by "-", the lower first
// ("0.5-3"); "0" where a setting is off. DataManager::BuildListFromString
// turns them into numbers.

#include <glm/vec4.hpp>

#include <cstddef>

#include <string>
#include <vector>

/// One ring of obstacles around a wheel. The inner and the outer ring have
/// the same fields.
struct ObstacleRing {
    int Obstacleid = 0;                                // obstacle kind; 0 or less: no ring; k: template k - 1
    int _totalNumberofObs = 0;                         // obstacles in the ring
    int SpaceAmongObs = 0;                             // degrees between neighbours
    std::string RepeatingTimeToChangeDirection = "0";  // seconds between speed and direction changes
    std::string ObstacleSpeedRange = "0";              // degrees per second
    std::string WaitingTime = "0";                     // length of a pause, seconds
    std::string RepeatingIntervalsForWaitTime = "0";   // seconds between pause checks

    bool operator==(const ObstacleRing&) const = default;
};

struct InnerObstacle : ObstacleRing {};
struct OuterObstacle : ObstacleRing {};

/// Settings of a skull wheel; carried along, read by nothing.
struct SkullWheel {
    std::string RandomTimeInterval = "0";
    std::string WaitingTimeToClose = "0";

    bool operator==(const SkullWheel&) const = default;
};

/// One wheel of a level (a sub-level).
struct WheelProprties {
    int CurrentWheelId = 0;                    // wheel kind, from 1; picks the template
    float WheelSpeed = 0;                      // degrees per second; the wheel adds 25
    float RepeatingtimeToChangeDirection = 0;  // seconds between direction draws; <= 0: never
    std::string StayIdleRangeTime = "0";       // "0" or empty: no slow-downs; else "a-b" seconds
    std::vector<glm::vec4> Colours;            // empty: not a coloured wheel
    int PinHitCount = 0;                       // >= 1: a hit-count wheel cleared after n landings
    InnerObstacle _InnerObstacles;
    OuterObstacle _OuterObstacles;
    int PrePinsCount = 0;  // pins stuck in the wheel at its start
    SkullWheel _SkullWheel;

    bool operator==(const WheelProprties&) const = default;

    bool isColoured() const { return !Colours.empty(); }
    /// The coloured rule wins over the hit count.
    bool isHitCount() const { return !isColoured() && PinHitCount >= 1; }
    bool hasObstacles() const { return _InnerObstacles.Obstacleid > 0 || _OuterObstacles.Obstacleid > 0; }
};

/// One authored level: its wheels in play order.
struct LevelData {
    bool IsWheelStacked = false;                  // cleared wheels stay, shrunk, under the next
    std::vector<WheelProprties> _WheelProprties;  // sub-level k is entry k

    bool operator==(const LevelData&) const = default;
};

/// One endless stage.
struct InfinteModeproperties {
    float WheelSpeed = 0;
    float RepeatingtimeToChangeDirection = 0;
    std::string StayIdleRangeTime = "0";  // carried along, read by nothing

    bool operator==(const InfinteModeproperties&) const = default;
};

/// The endless definition: the stages the score steps through (0 to 10).
struct InfinteModeData {
    std::vector<InfinteModeproperties> _InfinteModeLevels;

    bool operator==(const InfinteModeData&) const = default;
};

/// The number of endless stages the score can reach.
inline constexpr int kEndlessStageCount = 11;

/// The largest numbers of things a definition may hold. The loader refuses
/// more (naming the file and field) and the checker holds content to the
/// same bounds, so no file can make the game build without limit.
namespace DefinitionLimits {
inline constexpr int kWheelsPerLevel = 32;
inline constexpr int kColours = 32;  // colours of one wheel
inline constexpr int kObstaclesPerRing = 36;
inline constexpr int kPrePins = 64;
inline constexpr int kPinHitCount = 1000;
inline constexpr int kEndlessStages = 64;
}  // namespace DefinitionLimits

/// Largest definition file read: the longest level is a few kilobytes.
inline constexpr size_t kDefinitionFileLimit = size_t(1) << 20;
