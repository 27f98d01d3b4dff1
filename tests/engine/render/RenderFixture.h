#pragma once
// An offscreen window with a real GL ES 3.0 context (Mesa llvmpipe here) and
// a World, for tests that draw and read pixels back.

#include "engine/object/World.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/Capture.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace pw::test {

inline std::unique_ptr<Platform> openOffscreen(glm::ivec2 size = {96, 128}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlPlatformOptions o;
    o.windowSize = size;
    o.vsync = false;
    o.paceFrames = false;
    o.offscreen = true;
    return makeSdlPlatform(o);
}

class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform = openOffscreen();
        ASSERT_TRUE(platform) << "the offscreen SDL driver could not create a GL ES 3.0 context "
                                 "(SDL_VIDEODRIVER=offscreen, EGL + Mesa expected)";
        world = std::make_unique<World>();
        renderer = &world->addSystem(std::make_unique<Renderer>(*world, platform.get()));
    }
    /// A camera at (0, 0, -10) looking along +z with `clear` behind everything.
    Camera& addCamera(glm::vec4 clear = {0, 0, 0, 1}) {
        GameObject& o = world->createObject("Main Camera");
        o.setTag("MainCamera");
        o.transform().setPosition({0, 0, -10});
        Camera& c = o.addComponent<Camera>();
        c.clearColor = clear;
        return c;
    }
    /// Runs a frame (which renders) and reads it back.
    Image frame() {
        world->runFrame(1.f / 60.f);
        return captureScreen();
    }
    void TearDown() override {
        world.reset();
        platform.reset();
    }
    glm::ivec2 size() const { return platform->drawableSize(); }

    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    Renderer* renderer = nullptr;
};

inline glm::ivec4 px(const Image& img, int x, int yFromTop) {
    const uint8_t* p = img.pixel(x, yFromTop);
    return {p[0], p[1], p[2], p[3]};
}

inline bool near(glm::ivec4 a, glm::ivec4 b, int tol = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tol) return false;
    return true;
}

}  // namespace pw::test

namespace glm {
inline void PrintTo(const ivec4& v, std::ostream* os) { *os << "(" << v.x << "," << v.y << "," << v.z << "," << v.w << ")"; }
}  // namespace glm
