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

/// How hard a level is, 0 to 1: a slow climb over the whole game, a ramp
/// inside each stretch of ten, a step up at the hard level that ends it,
/// and the level's own trim, measured with the human-like player
/// (LevelTrims.h).
float intensityAt(int n) {
    const float climb = std::min(1.f, float(n - 1) / 150.f);
    const int pos = (n - 1) % 10;
    const float planned = isHardLevel(n) ? 0.85f * climb + 0.3f : 0.85f * climb + 0.15f * float(pos) / 8.f;
    return std::clamp(planned + levelTrim(n), 0.f, 1.f);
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

OuterObstacle ring(Dice& dice, float intensity, int maxCount) {
    OuterObstacle r;
    r.Obstacleid = dice.between(1, kObstacleTemplateCount);
    r._totalNumberofObs = dice.between(2, maxCount);
    r.SpaceAmongObs = 360 / r._totalNumberofObs;
    const int slow = 10 + int(20 * intensity);
    r.ObstacleSpeedRange = range(slow, slow + 20 + int(20 * intensity));
    r.RepeatingTimeToChangeDirection = range(3, 5);
    r.WaitingTime = range(1, 2);
    r.RepeatingIntervalsForWaitTime = range(4, 7);
    return r;
}

WheelProprties designWheel(int n, int index, int count, const Features& f, Dice& dice) {
    // The last wheel of a level is its hardest, the first its easiest.
    const float step = count > 1 ? float(index) / float(count - 1) : 0.5f;
    const float intensity = std::clamp(intensityAt(n) * (0.8f + 0.3f * step), 0.f, 1.f);

    WheelProprties w;
    // The wheel's character, drawn from what this stretch allows.
    enum Character { Ordinary, Coloured, HitCount, Removing } character = Ordinary;
    const int roll = dice.between(0, 99);
    if (n == 11 && index == 0)
        character = Coloured;  // the first coloured wheel
    else if (n == 21 && index == count - 1)
        character = HitCount;  // the first hit-count wheel
    else if (n == 51 && index == count - 1)
        character = Removing;  // the first removing wheel
    else if ((n == 33 || n == 61 || n == 71) && index == count - 1)
        character = Ordinary;
    else if (f.coloured && roll < 30)
        character = Coloured;
    else if (f.hitCount && roll < 45)
        character = HitCount;
    else if (f.removing && roll < 60)
        character = Removing;

    // Size: bigger wheels as the game goes on.
    const int largest = f.largestKind;
    int kind = dice.between(std::max(1, largest - 2), largest);
    if (character == Coloured) kind = std::min(kind, 3);
    if (character == HitCount) kind = dice.between(1, 2);
    if (character == Removing) kind = kFirstRemovingKind + dice.between(0, 1);
    w.CurrentWheelId = kind;
    const int parts = partsOf(kind);

    // Obstacle rings, moderate, only from the later stretches.
    const bool last = index == count - 1;
    // The level that brings in a ring has it on its last wheel only; rings
    // come more often as the game goes on.
    const bool ringRoll = dice.chance(n <= 80 ? 10 + int(25 * intensity) : 25 + int(25 * intensity));
    const bool outerRoll = dice.chance(30);
    const bool inner =
        n == 61 ? last : (n == 71 && last) || (f.innerRing && character != HitCount && ringRoll);
    const bool outer = n == 71 ? last : f.outerRing && inner && outerRoll;
    if (inner) {
        const OuterObstacle r = ring(dice, intensity, 3);
        static_cast<ObstacleRing&>(w._InnerObstacles) = r;
    }
    if (outer) w._OuterObstacles = ring(dice, intensity, 2);

    // Speed: rising with intensity, slower on big wheels and around obstacles.
    float cap = speedCap(parts);
    if (character == HitCount) cap *= 0.85f;  // landed pins crowd the wheel
    if (inner) cap *= 0.7f;
    if (outer) cap *= 0.85f;
    const float base = 15 + (cap - 15) * intensity;
    w.WheelSpeed = float(std::clamp(int(std::lround(base)) + dice.between(-5, 5), 10, int(cap)));
    if (n <= 3) w.WheelSpeed = float(10 + 5 * (n - 1) + 5 * index);

    // Reversals and slow-downs: periods long enough to time a throw between them.
    if (f.reversals && dice.chance(40 + int(40 * intensity)))
        w.RepeatingtimeToChangeDirection =
            float(std::max(25, 55 - int(30 * intensity) + dice.between(-5, 5))) / 10.f;
    if (f.slowDowns && dice.chance(35 + int(30 * intensity))) {
        const int lo = std::max(3, 7 - int(4 * intensity));
        w.StayIdleRangeTime = range(lo, lo + 2);
    }

    if (character == Coloured) {
        // Six parts take at most three colours (two parts each).
        const int most = parts == 6 ? 3 : 4;
        const int colours = dice.between(2, std::min(f.maxColours, most));
        const int first = dice.between(0, 3);
        for (int c = 0; c < colours; ++c) w.Colours.push_back(Palette::kLevel[size_t(first + c) % Palette::kLevel.size()].colour);
    }
    if (character == HitCount)
        w.PinHitCount = std::min(10, 4 + int(std::lround(5 * intensity)) + dice.between(0, 1));

    // Pre-placed pins on ordinary and removing wheels: more with intensity,
    // few around obstacles.
    if (n == 33 && last) {
        w.PrePinsCount = 1;  // the first pre-placed pin
    } else if (f.prePins && (character == Ordinary || character == Removing) && dice.chance(55)) {
        int most = 1 + int(std::lround(intensity * parts * 0.35f));
        if (inner) most = std::min(most, 2);
        most = std::min(most, partsFreeOfPickups(parts) - 1);
        w.PrePinsCount = dice.between(1, std::max(1, most));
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
    Dice dice{uint64_t(n)};
    const Features f = featuresAt(n);
    LevelData level;
    const int count = wheelCount(n, dice);
    level.IsWheelStacked = f.stacked && (n == 41 || dice.chance(30));
    for (int i = 0; i < count; ++i) level._WheelProprties.push_back(designWheel(n, i, count, f, dice));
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
