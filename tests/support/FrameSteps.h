#pragma once
// Frames of a headless scene at the fixed 1/60 s, for fixtures that own a
// `world`: derive as `struct Scene : pwtest::FrameSteps<Scene>`. A fixture
// that declares its own `frame()` (other frame times) has every helper here
// step with it.
#include "engine/object/World.h"

#include <cmath>
#include <functional>

namespace pwtest {

/// Runs `frame` (one 1/60 s frame of whatever the test plays) for `s`
/// seconds' worth of frames.
inline void runSeconds(float s, const std::function<void()>& frame) {
    for (int i = 0; i < int(s * 60); ++i) frame();
}

/// Runs `frame` until `done` holds; false after `limit` seconds' worth.
inline bool runUntil(const std::function<bool()>& done, float limit, const std::function<void()>& frame) {
    for (int i = 0; i < int(limit * 60); ++i) {
        if (done()) return true;
        frame();
    }
    return done();
}

template <class Scene>
struct FrameSteps {
    void frame() { static_cast<Scene&>(*this).world.runFrame(1 / 60.f); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) self().frame();
    }
    void seconds(float s) { frames(int(std::lround(s * 60))); }
    /// Runs frames until `done` holds; false after `limit` seconds.
    bool runUntil(const std::function<bool()>& done, float limit = 5) {
        return pwtest::runUntil(done, limit, [this] { self().frame(); });
    }
    /// Presses the pointer at `at` for one frame; it is released in the next.
    void tapAt(glm::vec2 at) {
        pw::World& world = static_cast<Scene&>(*this).world;
        world.input().press(at);
        self().frame();
        world.input().release(at);
    }

  private:
    Scene& self() { return static_cast<Scene&>(*this); }
};

}  // namespace pwtest
