#pragma once
// A bare world holding the obstacle creator template, and helpers that read
// how a ring turns frame by frame.
#include "engine/object/World.h"
#include "engine/platform/base/Log.h"
#include "game/core/GameLevelState.h"
#include "game/play/ObstacleController.h"
#include "game/play/OstacleCreator.h"
#include "game/scenes/ObstacleTemplates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace obstacletest {

inline ObstacleRing ring(int kind, int count, int space, std::string speed = "0", std::string change = "0",
                         std::string waiting = "0", std::string checks = "0") {
    ObstacleRing r;
    r.Obstacleid = kind;
    r._totalNumberofObs = count;
    r.SpaceAmongObs = space;
    r.ObstacleSpeedRange = std::move(speed);
    r.RepeatingTimeToChangeDirection = std::move(change);
    r.WaitingTime = std::move(waiting);
    r.RepeatingIntervalsForWaitTime = std::move(checks);
    return r;
}

/// The signed difference b - a of two angles, in (-180, 180].
inline float angleStep(float a, float b) {
    float d = std::fmod(b - a, 360.f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

/// Lines logged while it lives.
struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        pw::log::setSink([this](pw::log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogLines() { pw::log::setSink({}); }
    bool contains(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

struct ObstacleWorld {
    pw::World world;
    pw::GameObject* creatorTemplate = &buildObstacleCreatorTemplate(world);

    ObstacleWorld() { GameLevelState::resetForNewRun(); }
    ~ObstacleWorld() { GameLevelState::resetForNewRun(); }

    void frame() { world.runFrame(1 / 60.f); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    /// Spawns the creator for a wheel with these rings and lets it run once.
    OstacleCreator& spawn(const ObstacleRing& inner, const ObstacleRing& outer = {}) {
        WheelProprties w;
        w.CurrentWheelId = 1;
        static_cast<ObstacleRing&>(w._InnerObstacles) = inner;
        static_cast<ObstacleRing&>(w._OuterObstacles) = outer;
        GameLevelState::wheelProprties = w;
        pw::GameObject& creator = world.instantiate(*creatorTemplate);
        frame();
        return *creator.getComponent<OstacleCreator>();
    }

    /// A lone ring object with a controller of these settings (no obstacles).
    ObstacleController& lone(std::string speed, std::string change, std::string waiting, std::string checks) {
        pw::GameObject& set = world.createObject("Set");
        auto& c = set.addComponent<ObstacleController>();
        c._SpeedRange = std::move(speed);
        c.RepeatingTime = std::move(change);
        c.WaitingTime = std::move(waiting);
        c.RepeatingIntervalsWaitTime = std::move(checks);
        return c;
    }

    /// Runs one frame and returns the ring's turning speed in it, degrees per second, signed.
    float turnRate(const ObstacleController& c) {
        const float before = c.transform().eulerAngles().y;
        frame();
        return angleStep(before, c.transform().eulerAngles().y) * 60.f;
    }
};

}  // namespace obstacletest
