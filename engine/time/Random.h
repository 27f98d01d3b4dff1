#pragma once
// The game's one random source. Seeded once at start-up (the app passes
// --seed), so a run is reproducible draw for draw. The mapping from the
// generator's bits to numbers is written here rather than left to the
// standard library's distributions, so results are the same everywhere.

#include <cstdint>
#include <random>

namespace pw {

class Random {
public:
    static void seed(uint32_t seed);
    /// A float in [min, max], both ends included.
    static float range(float min, float max);
    /// An int in [min, max), the upper end excluded; min when max <= min.
    static int range(int min, int max);
    /// A float in [0, 1).
    static float value();
    /// The raw generator, for the few places that need one of their own.
    static std::mt19937& engine();
};

}  // namespace pw
