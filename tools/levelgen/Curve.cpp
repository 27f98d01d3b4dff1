#include "Curve.h"

#include "LevelTrims.h"

#include "game/core/LevelCheck.h"
#include "game/core/Palette.h"
#include "game/core/WheelTemplates.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A small generator of our own, so the files never depend on a library's
// distributions: the same level comes out on every machine.
class Dice {
  public:
    explicit Dice(uint64_t seed) : s_(seed) { s_ = next() ^ 0x2545F4914F6CDD1Dull; }
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A whole number in [lo, hi], both included.
    int between(int lo, int hi) { return hi <= lo ? lo : lo + int(next() % uint64_t(hi - lo + 1)); }
    /// True with chance `percent` in 100.
    bool chance(int percent) { return int(next() % 100) < percent; }
    /// A fraction in [0, 1).
    float fraction() { return float(next() >> 40) / float(1ull << 24); }

  private:
    uint64_t s_;
};


// What each stretch of levels may use.
struct Features {
    int largestKind;  // ordinary kinds 1.. this (1: 6 parts, 2: 8, 3: 12, 4: 16)
    bool coloured;
    int maxColours;
    bool reversals;
    bool hitCount;
    bool slowDowns;
    bool prePins;
    bool stacked;
    bool removing;  // kinds 5 and 6
    bool innerRing;
    bool outerRing;
};

Features featuresAt(int n) {
    Features f{};
    f.largestKind = n < 6 ? 1 : n < 21 ? 2 : n < 41 ? 3 : 4;
    f.coloured = n >= 11;
    f.maxColours = n < 15 ? 2 : n < 71 ? 3 : 4;
    f.reversals = n >= 13;
    f.hitCount = n >= 21;
    f.slowDowns = n >= 31;
    f.prePins = n >= 33;
    f.stacked = n >= 41;
    f.removing = n >= 51;
    f.innerRing = n >= 61;
    f.outerRing = n >= 71;
    return f;
}

/// The level that ends each stretch of ten: a test of what the stretch taught.
bool isHardLevel(int n) {
    return n % 10 == 0;
}

/// How hard a level is: a slow climb over the whole game, a ramp inside
/// each stretch of ten, a step up at the hard level that ends it, and the
/// level's own trim, measured with the human-like player (LevelTrims.h).
/// Speeds, periods and counts follow it up to 1, where they reach the caps
/// that keep a wheel fair; above 1 only the chances of reversals, slow-downs,
/// rings and pre-placed pins still rise, so that a late hard level can still
/// be made harder.
float intensityAt(int n, float trim) {
    const float climb = std::min(1.f, float(n - 1) / 150.f);
    const int pos = (n - 1) % 10;
    const float planned = isHardLevel(n) ? 0.85f * climb + 0.3f : 0.85f * climb + 0.15f * float(pos) / 8.f;
    return std::clamp(planned + trim, 0.f, 1.6f);
}

/// The fastest base speed that stays fair on a wheel of `parts` parts.
float speedCap(int parts) {
    switch (parts) {
        case 6:
            return 165;
        case 8:
            return 145;
        case 12:
            return 115;
        default:
            return 95;
    }
}

int partsOf(int kind) {
    return wheelTemplate(chooseWheelTemplate(kind, false, 1))->partCount;
}

std::string range(int lo, int hi) {
    return lo == hi ? fmt::format("{}", lo) : fmt::format("{}-{}", lo, hi);
}

/// Every draw a wheel takes, made up front in one order whatever the wheel
/// turns out to be: a level's intensity (and so its trim) then moves each
/// choice one way only, and a feature coming or going never changes the
/// draws of anything else.
struct WheelRolls {
    int character, kind;
    float ring, outer;
    int innerId, innerCount, outerId, outerCount;
    int speed;
    float reversal;
    int reversalJitter;
    float slowDown;
    int colours, firstColour;
    int hitJitter;
    float prePins, prePinCount;

    explicit WheelRolls(Dice& d)
        : character(d.between(0, 99)), kind(d.between(0, 1)), ring(d.fraction()), outer(d.fraction()),
          innerId(d.between(1, kObstacleTemplateCount)), innerCount(d.between(2, 3)),
          outerId(d.between(1, kObstacleTemplateCount)), outerCount(2), speed(d.between(-5, 5)),
          reversal(d.fraction()), reversalJitter(d.between(-5, 5)), slowDown(d.fraction()),
          colours(d.between(0, 99)), firstColour(d.between(0, 3)), hitJitter(d.between(0, 1)),
          prePins(d.fraction()), prePinCount(d.fraction()) {}
};

/// True when a draw of `roll` (0 to 1) falls under `percent` in 100.
bool under(float roll, float percent) {
    return roll * 100.f < percent;
}

OuterObstacle ring(int id, int count, float intensity) {
    OuterObstacle r;
    r.Obstacleid = id;
    r._totalNumberofObs = count;
    r.SpaceAmongObs = 360 / r._totalNumberofObs;
    const int slow = 10 + int(20 * intensity);
    r.ObstacleSpeedRange = range(slow, slow + 20 + int(20 * intensity));
    r.RepeatingTimeToChangeDirection = range(3, 5);
    r.WaitingTime = range(1, 2);
    r.RepeatingIntervalsForWaitTime = range(4, 7);
    return r;
}

WheelProprties designWheel(int n, float trim, int index, int count, const Features& f) {
    // Each wheel draws from its own generator: what one wheel becomes never
    // shifts the draws of the next.
    Dice dice{(uint64_t(n) << 8) | uint64_t(index + 1)};
    const WheelRolls roll(dice);
    // The last wheel of a level is its hardest, the first its easiest. `drive`
    // sets the chances of the wheel's features; `intensity`, at most 1, its
    // speeds, periods and counts.
    const float step = count > 1 ? float(index) / float(count - 1) : 0.5f;
    const float drive = intensityAt(n, trim) * (0.8f + 0.3f * step);
    const float intensity = std::min(drive, 1.f);

    WheelProprties w;
    // The wheel's character, drawn from what this stretch allows.
    enum Character { Ordinary, Coloured, HitCount, Removing } character = Ordinary;
    if (n == 11 && index == 0)
        character = Coloured;  // the first coloured wheel
    else if (n == 21 && index == count - 1)
        character = HitCount;  // the first hit-count wheel
    else if (n == 51 && index == count - 1)
        character = Removing;  // the first removing wheel
    else if ((n == 33 || n == 61 || n == 71) && index == count - 1)
        character = Ordinary;
    else if (f.coloured && roll.character < 30)
        character = Coloured;
    else if (f.hitCount && roll.character < 45)
        character = HitCount;
    else if (f.removing && roll.character < 60)
        character = Removing;

    // Size: bigger wheels as the game goes on.
    const int largest = f.largestKind;
    const int smallest = std::max(1, largest - 2);
    int kind = smallest + roll.kind % (largest - smallest + 1);
    if (character == Coloured) kind = std::min(kind, 3);
    if (character == HitCount) kind = 1 + roll.kind % 2;
    if (character == Removing) kind = kFirstRemovingKind + roll.kind % 2;
    w.CurrentWheelId = kind;
    const int parts = partsOf(kind);

    // Obstacle rings, moderate, only from the later stretches.
    const bool last = index == count - 1;
    // The level that brings in a ring has it on its last wheel only; rings
    // come more often as the game goes on.
    const bool ringRoll = under(roll.ring, n <= 80 ? 10 + 25 * drive : 25 + 25 * drive);
    const bool inner =
        n == 61 ? last : (n == 71 && last) || (f.innerRing && character != HitCount && ringRoll);
    const bool outer = n == 71 ? last : f.outerRing && inner && under(roll.outer, 30);
    if (inner) {
        const OuterObstacle r = ring(roll.innerId, roll.innerCount, intensity);
        static_cast<ObstacleRing&>(w._InnerObstacles) = r;
    }
    if (outer) w._OuterObstacles = ring(roll.outerId, roll.outerCount, intensity);

    // Speed: rising with intensity, slower on big wheels and around obstacles.
    float cap = speedCap(parts);
    if (character == HitCount) cap *= 0.85f;  // landed pins crowd the wheel
    if (inner) cap *= 0.7f;
    if (outer) cap *= 0.85f;
    const float base = 15 + (cap - 15) * intensity;
    w.WheelSpeed = float(std::clamp(int(std::lround(base)) + roll.speed, 10, int(cap)));
    if (n <= 3) w.WheelSpeed = float(10 + 5 * (n - 1) + 5 * index);

    // Reversals and slow-downs: periods long enough to time a throw between them.
    if (f.reversals && under(roll.reversal, 40 + 40 * drive))
        w.RepeatingtimeToChangeDirection =
            float(std::max(25, 55 - int(30 * intensity) + roll.reversalJitter)) / 10.f;
    if (f.slowDowns && under(roll.slowDown, 35 + 30 * drive)) {
        const int lo = std::max(3, 7 - int(4 * intensity));
        w.StayIdleRangeTime = range(lo, lo + 2);
    }

    if (character == Coloured) {
        // Six parts take at most three colours (two parts each).
        const int most = std::min(f.maxColours, parts == 6 ? 3 : 4);
        const int colours = 2 + roll.colours % (most - 1);
        for (int c = 0; c < colours; ++c)
            w.Colours.push_back(Palette::kLevel[size_t(roll.firstColour + c) % Palette::kLevel.size()].colour);
    }
    if (character == HitCount)
        w.PinHitCount = std::min(10, 4 + int(std::lround(5 * intensity)) + roll.hitJitter);

    // Pre-placed pins on ordinary and removing wheels: more with intensity,
    // few around obstacles.
    if (n == 33 && last) {
        w.PrePinsCount = 1;  // the first pre-placed pin
    } else if (f.prePins && (character == Ordinary || character == Removing) &&
               under(roll.prePins, 55 + 40 * std::max(0.f, drive - 1.f))) {
        int most = 1 + int(std::lround(intensity * parts * 0.35f));
        if (inner) most = std::min(most, 2);
        most = std::max(1, std::min(most, partsFreeOfPickups(parts) - 1));
        w.PrePinsCount = 1 + std::min(most - 1, int(roll.prePinCount * float(most)));
        if (w.PrePinsCount > parts / 4) w.WheelSpeed = std::max(10.f, std::floor(w.WheelSpeed * 0.9f));
    }
    return w;
}

int wheelCount(int n, Dice& dice) {
    if (n <= 3) return 1;
    if (n <= 12) return 2;
    if (n <= 40) return 3;
    if (n <= 100) return dice.between(3, 4);
    return dice.between(4, 5);
}

}  // namespace

LevelData designLevel(int n) {
    return designLevel(n, levelTrim(n));
}

LevelData designLevel(int n, float trim) {
    Dice dice{uint64_t(n)};
    const Features f = featuresAt(n);
    LevelData level;
    const int count = wheelCount(n, dice);
    level.IsWheelStacked = f.stacked && (n == 41 || dice.chance(30));
    for (int i = 0; i < count; ++i) level._WheelProprties.push_back(designWheel(n, trim, i, count, f));
    return level;
}

float targetClearRate(int n) {
    const float along = std::clamp(float(n - 1) / float(kAuthoredLevelCount - 1), 0.f, 1.f);
    const float base = 0.97f - 0.42f * std::pow(along, 0.85f);
    if (n % 10 != 0) return base;
    return base - 0.18f * std::min(1.f, float(n) / 50.f);
}

InfinteModeData designEndless() {
    InfinteModeData data;
    // Twelve stages: the score reaches stage 10; one more for safety. Speed
    // climbs steadily, reversals join at stage 2 and come more often.
    for (int s = 0; s < 12; ++s) {
        InfinteModeproperties stage;
        stage.WheelSpeed = float(30 + 12 * s);
        stage.RepeatingtimeToChangeDirection = s < 2 ? 0.f : float(std::max(20, 60 - 4 * s)) / 10.f;
        data._InfinteModeLevels.push_back(stage);
    }
    return data;
}
