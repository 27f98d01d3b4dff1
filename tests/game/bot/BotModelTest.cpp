// The bot's forecast without a scene: the frames and physics steps ahead,
// the wheel's turn under reversals and slow-downs, and whether a throw lands.
#include "game/bot/BotModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace bot;

/// A fresh clock at a whole number of steps: 1/60 s frames run 0, 1, 1, 1, 1, 1 steps.
Timeline freshTimeline(int frames = 30) {
    return planFrames(Clockwork{0, 0, 1 / 60.f, 0.02f}, frames);
}

/// A wheel of `n` parts whose part 0 is at `angle0`, all taking pins except `held`.
Shot wheelOf(int n, float angle0, std::vector<int> held = {}) {
    Shot shot;
    for (int i = 0; i < n; ++i) {
        PartView p;
        p.angle = wrap360(angle0 + float(i) * 360.f / float(n));
        p.acceptable = true;
        shot.parts.push_back(p);
    }
    for (int i : held) shot.parts[size_t(i)].acceptable = false;
    return shot;
}

std::vector<float> still(const Timeline& t) {
    return std::vector<float>(size_t(t.steps()) + 1, 0.f);
}

TEST(BotAngles, WrapAndDelta) {
    struct Case {
        float a, b, delta;
    } cases[] = {{10, 350, 20}, {350, 10, -20}, {180, 0, -180}, {0, 0, 0}, {725, 0, 5}, {-90, 90, -180}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(angleDelta(c.a, c.b), c.delta) << c.a << " - " << c.b;
    // Into [0, 360) exactly, at the edges of a turn and past them.
    struct Wrap {
        float a, wrapped;
    } wraps[] = {{-10, 350},   {720, 0},     {360, 0},       {-360, 0}, {359.5f, 359.5f}, {-359.5f, 0.5f},
                 {-725, 355}, {1e-6f, 1e-6f}, {-1e-6f, 0}, {1080.25f, 0.25f}};
    for (const Wrap& w : wraps) EXPECT_EQ(wrap360(w.a), w.wrapped) << w.a;
}

TEST(BotTimeline, StepsFollowTheFrameLoopsAccumulator) {
    // Six frames of 1/60 s make five steps of 0.02 s: none in the first.
    const Timeline t = freshTimeline(6);
    EXPECT_EQ(t.releaseStep, 0);
    EXPECT_EQ(t.steps(), 5);
    EXPECT_EQ(t.stepFrame[1], 1);
    EXPECT_EQ(t.stepFrame[5], 5);
    // Half a step already built up: the tap frame runs one.
    const Timeline later = planFrames(Clockwork{1.0 + 0.01, 1.0, 1 / 60.f, 0.02f}, 6);
    EXPECT_EQ(later.releaseStep, 1);
}

TEST(BotTurn, SteadyWheelTurnsBySpeedPlusTheFloor) {
    const Timeline t = freshTimeline(61);
    WheelMotion m;
    m.speed = m.wheelSpeed = 35;
    m.direction = -1;
    const std::vector<float> turn = simulateTurn(m, t, {}, -1);
    EXPECT_NEAR(turn[size_t(t.steps())], -60.f * 0.02f * float(t.steps()), 1e-3);
    m.autoHit = true;  // the power-up spins forwards at 200 whatever the direction
    EXPECT_NEAR(simulateTurn(m, t, {}, -1)[10], 200.f * 0.2f, 1e-3);
}

TEST(BotTurn, ADirectionDrawActsFromTheNextFrame) {
    const Timeline t = freshTimeline(12);
    WheelMotion m;
    m.speed = m.wheelSpeed = 25;  // 50 °/s, 1 degree a step
    // Drawn during frame 3 (its clock is 4/60): frames 0–3 run forwards, then backwards.
    const std::vector<float> turn = simulateTurn(m, t, {{4 / 60.0, -1.f}}, -1);
    int forwardSteps = 0;
    for (int s = 1; s <= t.steps(); ++s) forwardSteps += t.stepFrame[size_t(s)] <= 3 ? 1 : 0;
    const int back = t.steps() - forwardSteps;
    EXPECT_NEAR(turn[size_t(t.steps())], float(forwardSteps - back), 1e-4);
}

TEST(BotTurn, ASlowDownEasesTowardsTheFloorAndEndsAtOnce) {
    const Timeline t = freshTimeline(120);
    WheelMotion m;
    m.speed = m.wheelSpeed = 100;
    m.slowDownLeft = 1;
    const std::vector<float> slowed = simulateTurn(m, t, {}, -1);
    m.slowDownLeft = 0;
    const std::vector<float> steady = simulateTurn(m, t, {}, -1);
    // Slower while it lasts, never below 25 °/s, back to full speed after a second.
    const size_t s = size_t(t.steps());
    EXPECT_LT(slowed[s], steady[s]);
    EXPECT_GT(slowed[s], 25.f * 0.02f * float(s));
    const float lastStep = slowed[s] - slowed[s - 1];
    EXPECT_NEAR(lastStep, 125.f * 0.02f, 1e-3);
}

TEST(BotTurn, ScenariosCoverBothOutcomesOfADrawAndWeighOne) {
    const Timeline t = freshTimeline(20);
    WheelMotion m;
    m.speed = m.wheelSpeed = 50;
    WheelEvents e;
    e.directionDraws = {5 / 60.0, 100.0};  // one inside the flight, one far later
    std::vector<Scenario> sc = wheelScenarios(m, e, t);
    ASSERT_EQ(sc.size(), 2u);
    double total = 0;
    for (const Scenario& s : sc) total += s.weight;
    EXPECT_DOUBLE_EQ(total, 1.0);
    EXPECT_GT(sc[0].turn.back(), 0);
    EXPECT_LT(sc[1].turn.back(), sc[0].turn.back());
    e.slowDowns = true;
    sc = wheelScenarios(m, e, t);
    EXPECT_EQ(sc.size(), 6u);
}

TEST(BotThrow, TheStrikeLandsInThePartFacingTheLaunchPoint) {
    const Timeline t = freshTimeline();
    // Part 3 of 6 stands at 180: the pin lands there, in the middle.
    const Shot shot = wheelOf(6, 0);
    const Outcome o = predictThrow(shot, t, still(t), Margins{});
    EXPECT_TRUE(o.lands);
    EXPECT_EQ(o.part, 3);
    EXPECT_GT(o.clearance, 20);
    // (2.85 − 1.0) / 0.2 = 9.25: the contact comes at the 10th step of flight.
    EXPECT_EQ(o.contactStep, t.releaseStep + 10);
}

TEST(BotThrow, ForecastTable) {
    const Timeline t = freshTimeline();
    struct Case {
        const char* what;
        float angle0;  // part 0
        std::vector<int> held;
        float turnPerStep;  // degrees the wheel turns each step
        bool lands;
        const char* danger;
    } cases[] = {
        {"held part in front", 0, {3}, 0, false, "part"},
        {"neighbours held, middle is clear", 0, {2, 4}, 0, true, ""},
        {"next to a held part's edge", 28, {2}, 0, false, "edge"},
        {"edge shared with a free part", 28, {}, 0, true, ""},
        {"turns into a held part on the way", 0, {2}, 4, false, "part"},
        {"turns away from a held part", 0, {4}, 4, true, ""},
    };
    for (const Case& c : cases) {
        Shot shot = wheelOf(6, c.angle0, c.held);
        std::vector<float> turn(size_t(t.steps()) + 1);
        for (size_t s = 0; s < turn.size(); ++s) turn[s] = c.turnPerStep * float(s);
        const Outcome o = predictThrow(shot, t, turn, Margins{});
        EXPECT_EQ(o.lands, c.lands) << c.what;
        EXPECT_STREQ(o.danger, c.danger) << c.what;
    }
}

TEST(BotThrow, AGapLetsThePinThrough) {
    const Timeline t = freshTimeline();
    Shot shot = wheelOf(8, 0);
    shot.parts[4].present = false;  // a removing wheel took the part at 180
    const Outcome o = predictThrow(shot, t, still(t), Margins{});
    EXPECT_FALSE(o.lands);
    EXPECT_STREQ(o.danger, "gap");
}

TEST(BotThrow, StuckPinsBlockTheirAngleOnTheWay) {
    const Timeline t = freshTimeline();
    Shot shot = wheelOf(6, 0);
    StuckPin pin;
    pin.innerRadius = 0.98f;
    pin.outerRadius = 1.68f;
    struct Case {
        float angle;
        bool lands;
    } cases[] = {{180, false}, {183, false}, {175, false}, {190, true}, {160, true}};
    for (const Case& c : cases) {
        pin.angle = c.angle;
        shot.pins = {pin};
        const Outcome o = predictThrow(shot, t, still(t), Margins{});
        EXPECT_EQ(o.lands, c.lands) << "stuck pin at " << c.angle;
        if (!c.lands) {
            EXPECT_STREQ(o.danger, "pin");
        }
    }
}

TEST(BotThrow, ObstaclesCountOnlyWhereThePinPasses) {
    const Timeline t = freshTimeline();
    Shot shot = wheelOf(6, 0);
    ObstacleTrack o;
    o.radius = 1.5f;
    o.halfSize = 0.11f;
    // It sweeps through 180 only late in the flight, after the pin has landed.
    for (int j = 0; j < 30; ++j) {
        o.angle.push_back(140 + 2.f * float(j));
        o.spread.push_back(0);
    }
    shot.obstacles = {o};
    EXPECT_TRUE(predictThrow(shot, t, still(t), Margins{}).lands);
    // The same sweep some frames earlier crosses the pin's path.
    for (float& a : shot.obstacles[0].angle) a += 20;
    EXPECT_STREQ(predictThrow(shot, t, still(t), Margins{}).danger, "obstacle");
    // An obstacle whose next move is unknown may be anywhere its spread reaches.
    for (float& a : shot.obstacles[0].angle) a = 140;
    EXPECT_TRUE(predictThrow(shot, t, still(t), Margins{}).lands);
    for (float& s : shot.obstacles[0].spread) s = 40;
    EXPECT_FALSE(predictThrow(shot, t, still(t), Margins{}).lands);
}

TEST(BotThrow, AVerdictIsSafeOnlyWhenEveryWayLands) {
    const Timeline t = freshTimeline();
    WheelMotion m;
    m.speed = m.wheelSpeed = 75;  // 2 degrees a step
    // Part 3 turns into the strike point; held part 4 follows it, and a
    // reversal right after the tap would bring part 4 back round instead.
    Shot shot = wheelOf(6, 340, {4});
    WheelEvents none;
    WheelEvents draw;
    draw.directionDraws = {1 / 60.0 + 1e-4};
    const Verdict steady = judgeThrow(shot, t, wheelScenarios(m, none, t), Margins{});
    const Verdict risky = judgeThrow(shot, t, wheelScenarios(m, draw, t), Margins{});
    EXPECT_TRUE(steady.safe);
    EXPECT_FALSE(risky.safe);
    EXPECT_NEAR(risky.landWeight, 0.5, 1e-9);
}

}  // namespace
