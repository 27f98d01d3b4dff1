#include "engine/time/Random.h"

namespace pw {
namespace {
std::mt19937& gen() {
    static std::mt19937 g(0x5eed);
    return g;
}
}  // namespace

void Random::seed(uint32_t seed) { gen().seed(seed); }

std::mt19937& Random::engine() { return gen(); }

float Random::value() {
    // 24 random bits → a float in [0, 1) exactly representable.
    return float(gen()() >> 8) * (1.0f / 16777216.0f);
}

float Random::range(float min, float max) {
    // 24 bits spread over [0, 1] inclusive.
    const float t = float(gen()() >> 8) * (1.0f / 16777215.0f);
    return min + (max - min) * t;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do {
        r = gen()();
    } while (r >= limit);
    return int(int64_t(min) + int64_t(r % span));
}

}  // namespace pw
