#pragma once
// The SDL back end: a resizable portrait window with a GL ES 3.0 context, the
// mouse and the first finger as the pointer, digit keys and Escape (Back).
// With SDL_VIDEODRIVER=offscreen (or `offscreen` set) the same code runs with
// a real GL context and no display, for screenshots and render tests.

#include "engine/platform/Platform.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace pw {

struct SdlPlatformOptions {
    glm::ivec2 windowSize{720, 1280};  // scaled down, keeping the aspect, to fit the desktop
    std::string title = "pinwheel";
    bool vsync = true;
    /// Uses SDL's offscreen driver whatever SDL_VIDEODRIVER says.
    bool offscreen = false;
    /// Sleeps in present() to hold the target frame rate when vsync is off.
    bool paceFrames = true;
};

/// The window back end, or nullptr (and a log line saying why) when SDL
/// cannot open a window with a GL ES 3.0 context.
std::unique_ptr<Platform> makeSdlPlatform(const SdlPlatformOptions& options = {});

}  // namespace pw
