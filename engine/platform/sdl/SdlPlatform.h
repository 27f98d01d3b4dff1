#pragma once
// The SDL back end: a resizable portrait window with a GL ES 3.0 context, the
// mouse and the first finger as the pointer, digit keys and Escape (Back),
// F11 toggling fullscreen. With SDL_VIDEODRIVER=offscreen (or `offscreen`
// set) the same code runs with a real GL context and no display, for
// screenshots and render tests; such a run advances a fixed 1/60 s a frame
// and does not wait for the clock, so frame N shows the same moment in every
// run. Without a display, and without the offscreen driver asked for, no
// window opens (SDL would otherwise pick a driver that shows nothing).

#include "engine/platform/base/Platform.h"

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
    /// Opens fullscreen on the desktop (F11 toggles it either way).
    bool fullscreen = false;
    /// The offscreen driver follows the clock like a window: frames take their
    /// real time and are paced.
    bool realTimeOffscreen = false;
    /// A PNG the window shows as its icon (title bar, task bar, window
    /// switcher); empty for none. One that cannot be read is logged and the
    /// window opens without it.
    std::string iconPath;
};

/// The window back end, or nullptr when SDL cannot open a window with a GL ES
/// 3.0 context; `error` (when given) then says why in one line.
std::unique_ptr<Platform> makeSdlPlatform(const SdlPlatformOptions& options = {}, std::string* error = nullptr);

/// The size a window of `wanted` opens at on a desktop whose usable area is
/// `usable`: its own size when it fits with its title bar, else scaled down,
/// keeping its aspect, until it does.
glm::ivec2 fitWindowToDesktop(glm::ivec2 wanted, glm::ivec2 usable);

}  // namespace pw
