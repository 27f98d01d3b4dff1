#pragma once
// One endless run by the solver bot: a fresh endless scene under a seed,
// played until the first failure (the bot declines the revive: it watches
// no videos), a long stall, or a time limit.
#include <cstdint>
#include <functional>
#include <vector>

namespace pw {
class World;
}

struct EndlessResult {
    int score = 0;
    int stage = 0;
    long throws = 0;
    double seconds = 0;  // game time played
    bool failed = false;  // ended by a failure (else by a stall or the time limit)
};

/// `frame` runs one frame of the game (false: the window was closed).
EndlessResult playEndless(pw::World& world, const std::function<bool()>& frame, uint32_t seed,
                          float maxSeconds = 1800);

/// A chart of endless runs for the docs: one bar per run, its height the
/// score, its colour the stage reached (cool to warm), over grey lines at the
/// scores that step the stages (5, 15, … 95).
struct EndlessChart {
    static constexpr int kWidth = 800, kHeight = 360;
};
namespace pw {
struct Image;
}
pw::Image plotEndlessRuns(const std::vector<EndlessResult>& runs);
