#include "LevelTrims.h"

#include "Curve.h"

#include "game/core/LevelCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr float kTrims[] = {
#include "LevelTrims.inc"
};

/// How much a trim moves for a clear rate one whole off the target: a
/// level's clear rate falls by about that much over the intensity's range.
constexpr float kGain = 0.6f;
constexpr float kLargestTrim = 0.6f;

}  // namespace

float levelTrim(int n) {
    return n >= 1 && n <= int(std::size(kTrims)) ? kTrims[n - 1] : 0.f;
}

std::string tunedTrimsText(const std::vector<LevelReport>& reports) {
    std::string out =
        "// Written by levelgen --tune from a difficulty report (LevelTrims.h); one trim a level, from level 1.\n";
    for (int n = 1; n <= kAuthoredLevelCount; ++n) {
        float trim = levelTrim(n);
        for (const LevelReport& r : reports)
            if (r.level == n && r.attempts > 0)
                trim = std::clamp(trim + kGain * (r.clearRate() - targetClearRate(n)), -kLargestTrim, kLargestTrim);
        out += fmt::format("{:.3f}f,{}", trim, n % 10 == 0 ? "\n" : " ");
    }
    return out;
}
