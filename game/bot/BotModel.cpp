#include "game/bot/BotModel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace bot {

namespace {

constexpr float kDegrees = 180.f / std::numbers::pi_v<float>;

/// A draw due within this much of a frame's clock is made in that frame.
constexpr double kDueSlack = 1e-7;

}  // namespace

float wrap360(float a) {
    // Within one turn either way fmod gives the angle back as it is (the
    // forecasts ask this millions of times, mostly of such angles).
    if (!(a > -360.f && a < 360.f)) a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    return a >= 360.f ? 0.f : a;
}

float angleDelta(float a, float b) {
    float d = wrap360(a - b);
    return d >= 180.f ? d - 360.f : d;
}

Timeline planFrames(const Clockwork& clock, int frames) {
    Timeline t;
    planFrames(clock, frames, t);
    return t;
}

void planFrames(const Clockwork& clock, int frames, Timeline& t) {
    t.frameTime.clear();
    t.stepFrame.clear();
    t.releaseStep = 0;
    t.frameDelta = clock.frameDelta;
    t.fixedDelta = clock.fixedDelta;
    t.stepFrame.push_back(-1);
    // The frame loop keeps time − fixedTime in its accumulator and runs a
    // step whenever a whole step has built up.
    double acc = clock.time - clock.fixedTime;
    double now = clock.time;
    const double step = double(clock.fixedDelta);
    for (int j = 0; j < frames; ++j) {
        now += double(clock.frameDelta);
        acc += double(clock.frameDelta);
        for (int n = 0; acc + 1e-9 >= step && n < 20; ++n) {
            acc -= step;
            t.stepFrame.push_back(j);
        }
        t.frameTime.push_back(now);
        if (j == 0) t.releaseStep = t.steps();
    }
}

std::vector<float> simulateTurn(WheelMotion motion, const Timeline& timeline,
                                const std::vector<std::pair<double, float>>& draws, int slowDownFrame) {
    std::vector<float> turn;
    simulateTurn(motion, timeline, draws, slowDownFrame, turn);
    return turn;
}

void simulateTurn(WheelMotion motion, const Timeline& timeline, const std::vector<std::pair<double, float>>& draws,
                  int slowDownFrame, std::vector<float>& turn) {
    turn.assign(size_t(timeline.steps()) + 1, 0.f);
    std::vector<bool> drawn(draws.size(), false);
    float angle = 0;
    int s = 1;
    const int frames = int(timeline.frameTime.size());
    for (int j = 0; j < frames; ++j) {
        for (; s <= timeline.steps() && timeline.stepFrame[size_t(s)] == j; ++s) {
            const float omega =
                motion.autoHit ? kAutoHitSpeed : (motion.speed + kSpeedFloor) * motion.direction;
            angle += omega * timeline.fixedDelta;
            turn[size_t(s)] = angle;
        }
        if (!motion.autoHit) {
            const float dt = timeline.frameDelta;
            if (motion.slowDownLeft > 0) {
                motion.slowDownLeft -= dt;
                motion.speed -= motion.speed * dt;
            } else {
                motion.speed = motion.wheelSpeed;
            }
        }
        // The frame's delayed calls, after its updates.
        for (size_t k = 0; k < draws.size(); ++k)
            if (!drawn[k] && draws[k].first <= timeline.frameTime[size_t(j)] + kDueSlack) {
                drawn[k] = true;
                motion.direction = draws[k].second;
            }
        // Any slow-down long enough to outlast the flight acts the same.
        if (j == slowDownFrame && motion.slowDownLeft <= 0) motion.slowDownLeft = 3.f;
    }
}

std::vector<double> directionDraws(double setUp, float period, double from, double to) {
    std::vector<double> out;
    if (period <= 0) return out;
    double due = setUp + double(1.f);
    while (due < from - 1e-6) due += double(period);
    for (; due <= to + 1e-6 && out.size() < 8; due += double(period)) out.push_back(due);
    return out;
}

std::vector<Scenario> wheelScenarios(const WheelMotion& motion, const WheelEvents& events,
                                     const Timeline& timeline) {
    std::vector<Scenario> out;
    wheelScenarios(motion, events, timeline, out);
    return out;
}

void wheelScenarios(const WheelMotion& motion, const WheelEvents& events, const Timeline& timeline,
                    std::vector<Scenario>& out) {
    // More than a few draws in one flight does not happen with sane periods;
    // the later ones are taken as keeping the direction.
    constexpr size_t kMostDraws = 4;
    std::array<double, kMostDraws> due{};
    size_t dues = 0;
    const double start = timeline.frameTime.empty() ? 0 : timeline.frameTime.front() - timeline.frameDelta;
    const double end = timeline.frameTime.empty() ? 0 : timeline.frameTime.back() + kDueSlack;
    if (!motion.autoHit)
        for (double d : events.directionDraws)
            if (d > start - kDueSlack && d <= end && dues < kMostDraws) due[dues++] = d;

    std::array<std::pair<int, double>, 3> slowDowns{{{-1, 1.0}}};
    size_t slowDownCount = 1;
    if (events.slowDowns && !motion.autoHit) {
        const int frames = int(timeline.frameTime.size());
        slowDowns = {{{-1, 0.8}, {0, 0.1}, {std::max(1, frames / 3), 0.1}}};
        slowDownCount = 3;
    }

    size_t used = 0;
    std::vector<std::pair<double, float>> draws;
    draws.reserve(dues);
    const unsigned combos = 1u << dues;
    for (unsigned mask = 0; mask < combos; ++mask) {
        draws.clear();
        for (size_t k = 0; k < dues; ++k) draws.emplace_back(due[k], (mask >> k) & 1u ? -1.f : 1.f);
        for (size_t w = 0; w < slowDownCount; ++w) {
            if (used == out.size()) out.emplace_back();
            Scenario& sc = out[used++];
            simulateTurn(motion, timeline, draws, slowDowns[w].first, sc.turn);
            sc.weight = slowDowns[w].second / double(combos);
        }
    }
    out.resize(used);
}

float tipAfter(const Flight& flight, const Timeline& timeline, int m) {
    return flight.tipStart - flight.speed * timeline.fixedDelta * float(m);
}

namespace {

/// The part whose sector holds `angle` after `turn`, and the offset of
/// `angle` from that part's middle.
int partAt(const Shot& shot, float turn, float angle, float& offset) {
    int best = -1;
    float bestAbs = 1e9f;
    for (size_t i = 0; i < shot.parts.size(); ++i) {
        const float d = angleDelta(angle, shot.parts[i].angle + turn);
        if (std::abs(d) < bestAbs) {
            bestAbs = std::abs(d);
            best = int(i);
            offset = d;
        }
    }
    return best;
}

/// The neighbour of part i on the side `sign` (+1: larger angles).
int neighbour(const Shot& shot, int i, float sign) {
    const float step = 360.f / float(shot.parts.size());
    const float want = shot.parts[size_t(i)].angle + sign * step;
    int best = -1;
    float bestAbs = 1e9f;
    for (size_t j = 0; j < shot.parts.size(); ++j) {
        if (int(j) == i) continue;
        const float d = std::abs(angleDelta(shot.parts[j].angle, want));
        if (d < bestAbs) {
            bestAbs = d;
            best = int(j);
        }
    }
    return best;
}

bool landsIn(const PartView& p) {
    return p.present && p.acceptable;
}

/// Degrees the strike point at `offset` from part i's middle keeps from an
/// edge whose neighbour would fail the pin (a large value when both
/// neighbours take pins too).
float clearanceIn(const Shot& shot, int i, float offset) {
    const float half = 180.f / float(shot.parts.size());
    float clear = 360.f;
    // offset > 0: the strike point lies towards larger angles.
    const int up = neighbour(shot, i, 1.f), down = neighbour(shot, i, -1.f);
    if (up < 0 || !landsIn(shot.parts[size_t(up)])) clear = std::min(clear, half - offset);
    if (down < 0 || !landsIn(shot.parts[size_t(down)])) clear = std::min(clear, half + offset);
    return clear;
}

/// Whether an obstacle stands in the way of the tip at `tip` while frame
/// `frame`'s steps run (the wheel's turn plays no part in it).
bool hitsObstacle(const Shot& shot, const Flight& f, float tip, int frame, const Margins& margins) {
    for (const ObstacleTrack& o : shot.obstacles) {
        if (o.angle.empty() || o.radius <= 0) continue;
        if (tip > o.radius + o.halfSize + margins.obstacle ||
            tip + f.length < o.radius - o.halfSize - margins.obstacle)
            continue;
        const size_t j = std::min(size_t(std::max(frame, 0)), o.angle.size() - 1);
        const float reach = std::min(1.f, (o.halfSize + f.halfWidth + margins.obstacle) / o.radius);
        const float limit = std::asin(reach) * kDegrees;
        if (std::abs(angleDelta(o.angle[j], kStrikeAngle)) - o.spread[j] < limit) return true;
    }
    return false;
}

/// What a throw now meets whichever way the wheel turns, worked out once for
/// all the ways, step by step as far as any of them flies: where the tip is
/// after each step of flight, which stuck pins it passes then (and how close
/// to the strike line they may come), and whether an obstacle is in its way.
class ThrowPath {
  public:
    ThrowPath(const Shot& shot, const Timeline& timeline, const Margins& margins)
        : shot_(shot), timeline_(timeline), margins_(margins) {
        flightSteps_ = timeline.steps() - timeline.releaseStep;
        // The pin's own half-width seen at the outer face.
        float r = 1;
        for (const PartView& p : shot.parts) r = std::min(r, std::max(p.outerRadius, 0.3f));
        pinAngle_ = std::atan(shot.flight.halfWidth / r) * kDegrees;
        steps_.reserve(size_t(std::max(flightSteps_, 0)) + 1);
        steps_.push_back({});  // flight steps count from 1
    }

    /// The fate of the throw when the wheel turns by turn[s] after step s.
    Outcome outcome(const std::vector<float>& turn);

  private:
    struct PinInReach {
        float angle;  // now
        float limit;  // degrees from the strike line within which the tip meets it
    };
    // The part facing the launch point after a turn, and how far off its
    // middle the strike falls (many ways of turning agree until a draw).
    struct Facing {
        std::uint32_t turnBits = 0;
        int part = -1;
        float offset = 0;
        float clearance = 0;  // clearanceIn(part, offset), once asked for
        bool hasClearance = false;
    };
    static constexpr int kFacingsKept = 4;
    struct Step {
        float tip = 0;
        size_t pinsFrom = 0, pinsTo = 0;  // the pins passed: pins_[pinsFrom, pinsTo)
        bool obstacle = false;
        std::array<Facing, kFacingsKept> facings;
        int facingsKept = 0, nextFacing = 0;
    };

    // Step m of flight, worked out when first asked for (in order).
    Step& step(int m) {
        while (int(steps_.size()) <= m) {
            const Flight& f = shot_.flight;
            const int n = int(steps_.size());
            Step st;
            st.tip = tipAfter(f, timeline_, n);
            st.pinsFrom = pins_.size();
            for (const StuckPin& p : shot_.pins) {
                if (st.tip > p.outerRadius + p.halfWidth || st.tip + f.length < p.innerRadius) continue;
                const float r = std::max({st.tip, p.innerRadius, 0.3f});
                pins_.push_back({p.angle, std::atan((p.halfWidth + f.halfWidth) / r) * kDegrees + margins_.pin});
            }
            st.pinsTo = pins_.size();
            st.obstacle =
                hitsObstacle(shot_, f, st.tip, timeline_.stepFrame[size_t(timeline_.releaseStep + n)], margins_);
            steps_.push_back(st);
        }
        return steps_[size_t(m)];
    }

    Facing& facing(Step& st, float turn) {
        const auto bits = std::bit_cast<std::uint32_t>(turn);
        for (int k = 0; k < st.facingsKept; ++k)
            if (st.facings[size_t(k)].turnBits == bits) return st.facings[size_t(k)];
        Facing& f = st.facingsKept < kFacingsKept ? st.facings[size_t(st.facingsKept++)]
                                                  : st.facings[size_t(st.nextFacing++ % kFacingsKept)];
        f = Facing{};
        f.turnBits = bits;
        f.part = partAt(shot_, turn, kStrikeAngle, f.offset);
        return f;
    }

    float clearanceOf(Facing& f) {
        if (!f.hasClearance) {
            f.clearance = clearanceIn(shot_, f.part, f.offset);
            f.hasClearance = true;
        }
        return f.clearance;
    }

    bool hitsStuckPin(const Step& st, float turn) const {
        for (size_t k = st.pinsFrom; k < st.pinsTo; ++k)
            if (std::abs(angleDelta(pins_[k].angle + turn, kStrikeAngle)) < pins_[k].limit) return true;
        return false;
    }

    const Shot& shot_;
    const Timeline& timeline_;
    const Margins& margins_;
    int flightSteps_ = 0;
    float pinAngle_ = 0;
    std::vector<Step> steps_;
    std::vector<PinInReach> pins_;
};

Outcome ThrowPath::outcome(const std::vector<float>& turn) {
    const Shot& shot = shot_;
    const Timeline& timeline = timeline_;
    const Flight& f = shot.flight;
    const int flightSteps = flightSteps_;
    Outcome out;
    if (shot.parts.empty()) {
        out.danger = "part";
        return out;
    }
    int contact = -1;
    for (int m = 1; m <= flightSteps; ++m) {
        const int s = timeline.releaseStep + m;
        Step& st = step(m);
        const float tip = st.tip;
        const float t = turn[size_t(s)];
        if (hitsStuckPin(st, t)) {
            out.danger = "pin";
            out.contactStep = s;
            return out;
        }
        if (st.obstacle) {
            out.danger = "obstacle";
            out.contactStep = s;
            return out;
        }
        if (contact >= 0) {
            if (m > contact + 1) break;
            continue;
        }
        const Facing& facingNow = facing(st, t);
        const PartView& p = shot.parts[size_t(facingNow.part)];
        const float face = p.outerRadius / std::max(std::cos(facingNow.offset / kDegrees), 0.2f);
        if (tip <= face + f.contactBias) {
            if (!p.present) {
                out.danger = "gap";
                out.contactStep = s;
                return out;
            }
            contact = m;
        }
    }
    if (contact < 0) {
        out.danger = "gap";  // nothing met within the planned frames
        return out;
    }

    // The contact may come a step earlier or later than planned: the same
    // part must take the pin at each, clear of its failing edges.
    out.contactStep = timeline.releaseStep + contact;
    float clearance = 360.f;
    int part = -1;
    for (int m = std::max(1, contact - 1); m <= std::min(flightSteps, contact + 1); ++m) {
        Facing& facingThen = facing(step(m), turn[size_t(timeline.releaseStep + m)]);
        const int i = facingThen.part;
        if (part >= 0 && i != part) {
            // Sliding into the neighbour is fine when that one takes pins too.
            if (!landsIn(shot.parts[size_t(i)])) {
                out.danger = shot.parts[size_t(i)].present ? "part" : "gap";
                out.part = i;
                return out;
            }
        }
        if (part < 0) part = i;
        if (!landsIn(shot.parts[size_t(i)])) {
            out.danger = shot.parts[size_t(i)].present ? "part" : "gap";
            out.part = i;
            return out;
        }
        clearance = std::min(clearance, clearanceOf(facingThen) - pinAngle_);
    }
    out.part = part;
    out.clearance = clearance;
    if (clearance < margins_.edge) {
        out.danger = "edge";
        return out;
    }
    out.lands = true;
    return out;
}

}  // namespace

Outcome predictThrow(const Shot& shot, const Timeline& timeline, const std::vector<float>& turn,
                     const Margins& margins) {
    return ThrowPath(shot, timeline, margins).outcome(turn);
}

Verdict judgeThrow(const Shot& shot, const Timeline& timeline, const std::vector<Scenario>& scenarios,
                   const Margins& margins) {
    Verdict v;
    v.safe = !scenarios.empty();
    double likeliest = -1;
    ThrowPath path(shot, timeline, margins);
    for (const Scenario& sc : scenarios) {
        const Outcome o = path.outcome(sc.turn);
        if (o.lands)
            v.landWeight += sc.weight;
        else
            v.safe = false;
        if (sc.weight > likeliest) {
            likeliest = sc.weight;
            v.likely = o;
        }
    }
    return v;
}

}  // namespace bot
