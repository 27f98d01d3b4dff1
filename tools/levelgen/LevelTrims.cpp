#include "LevelTrims.h"

#include "Curve.h"

#include "game/core/LevelCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <sstream>

namespace {

constexpr float kTrims[] = {
#include "LevelTrims.inc"
};

/// How much a trim moves, with nothing yet on the other side of the target,
/// for a clear rate one whole off: about what the clear rate falls over the
/// intensity's range.
constexpr float kGain = 0.8f;
/// The least such step, so that a level just outside chance still moves.
constexpr float kLeastStep = 0.05f;
/// Inside a bracket, the next trim keeps this share of its width from
/// either end, so that one end that never moves cannot stall it.
constexpr float kBracketMargin = 0.2f;
/// The gentle start. The human-like player hardly ever misses on slow
/// wheels, so a level it clears more often than the target asks is not made
/// harder without end: its trim stays under a ceiling that is 0 (the planned
/// intensity) for a target of 90 % or more and rises by 0.1 for each point
/// the target lies below that, so the first levels keep their planned slow
/// wheels and the ceiling is gone from a target of 80 %.
constexpr float kGentleStart = 0.9f;
constexpr float kCeilingRise = 10.f;

/// The trims are written with three decimals; trials within half of that
/// were measured on the same levels.
int trimKey(float trim) {
    return int(std::lround(trim * 1000.f));
}

struct Pooled {
    float trim;
    float rate;
    int attempts;
};

}  // namespace

float levelTrim(int n) {
    return n >= 1 && n <= int(std::size(kTrims)) ? kTrims[n - 1] : 0.f;
}

std::vector<TrimTrial> trialsOf(const std::vector<LevelReport>& reports) {
    std::vector<TrimTrial> out;
    for (const LevelReport& r : reports)
        if (r.attempts > 0) out.push_back({r.level, levelTrim(r.level), r.attempts, r.cleared});
    return out;
}

std::string trialsText(const std::vector<TrimTrial>& trials) {
    std::string out;
    for (const TrimTrial& t : trials) out += fmt::format("{} {:.3f} {} {}\n", t.level, t.trim, t.attempts, t.cleared);
    return out;
}

std::optional<std::vector<TrimTrial>> parseTrials(const std::string& text, std::string& problem) {
    std::istringstream in(text);
    std::string line;
    std::vector<TrimTrial> out;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        TrimTrial t;
        std::string rest;
        if (!(fields >> t.level >> t.trim >> t.attempts >> t.cleared) || (fields >> rest)) {
            problem = fmt::format("line {}: expected a level, a trim and two counts, found \"{}\"", number, line);
            return std::nullopt;
        }
        if (t.level < 1 || t.level > kAuthoredLevelCount || !std::isfinite(t.trim) || t.attempts < 1 ||
            t.cleared < 0 || t.cleared > t.attempts) {
            problem = fmt::format("line {}: the numbers do not add up: \"{}\"", number, line);
            return std::nullopt;
        }
        out.push_back(t);
    }
    return out;
}

float nextTrim(int level, float current, const std::vector<TrimTrial>& trials) {
    std::map<int, std::pair<int, int>> byTrim;  // trim key -> attempts, cleared
    for (const TrimTrial& t : trials)
        if (t.level == level) {
            auto& [attempts, cleared] = byTrim[trimKey(t.trim)];
            attempts += t.attempts;
            cleared += t.cleared;
        }
    std::vector<Pooled> points;
    for (const auto& [key, counts] : byTrim)
        points.push_back({float(key) / 1000.f, float(counts.second) / float(counts.first), counts.first});

    const float target = targetClearRate(level);
    const float ceiling = std::clamp((kGentleStart - target) * kCeilingRise, 0.f, kLargestTrim);
    const auto now = std::find_if(points.begin(), points.end(),
                                  [&](const Pooled& p) { return trimKey(p.trim) == trimKey(current); });
    if (now == points.end()) return current;  // not measured under this trim
    // Chance alone: one standard error of the clear rate (at least 3 points).
    const float p = std::clamp(now->rate, 0.05f, 0.95f);
    const float chance = std::max(0.03f, std::sqrt(p * (1 - p) / float(now->attempts)));
    if (now->rate > target && current > ceiling) return ceiling;
    if (std::abs(now->rate - target) <= chance) return current;

    // Points are in order of trim, from the easiest to the hardest.
    const Pooled* easy = nullptr;  // the hardest trim still cleared too often
    const Pooled* hard = nullptr;  // the easiest trim cleared too rarely
    for (const Pooled& q : points) {
        if (q.rate > target) easy = &q;
        if (q.rate < target && !hard) hard = &q;
    }
    float next;
    if (easy && hard && easy->trim < hard->trim) {
        const float width = hard->trim - easy->trim;
        const float along = (easy->rate - target) / (easy->rate - hard->rate);
        next = easy->trim + width * std::clamp(along, kBracketMargin, 1 - kBracketMargin);
    } else if (easy && hard) {
        // A harder trim came out easier: chance or a level that does not
        // follow its trim closely. The target lies between them.
        next = (easy->trim + hard->trim) / 2;
    } else if (easy) {
        next = std::min(ceiling, easy->trim + std::max(kLeastStep, kGain * (easy->rate - target)));
    } else {
        next = hard->trim - std::max(kLeastStep, kGain * (target - hard->rate));
    }
    return std::clamp(next, -kLargestTrim, kLargestTrim);
}

std::string tunedTrimsText(const std::vector<TrimTrial>& trials) {
    std::string out =
        "// Written by levelgen --tune from a difficulty report (LevelTrims.h); one trim a level, from level 1.\n";
    for (int n = 1; n <= kAuthoredLevelCount; ++n)
        out += fmt::format("{:.3f}f,{}", nextTrim(n, levelTrim(n), trials), n % 10 == 0 ? "\n" : " ");
    return out;
}
