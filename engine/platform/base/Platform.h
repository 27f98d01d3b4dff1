#pragma once
// The platform back end the app runs on: headless (no window, no GL, a fixed
// frame time), an SDL window, or SDL's offscreen driver (real GL, no display).
// The app loop is: pollEvents → World::runFrame(frameDelta()) → present().

#include "engine/platform/base/Input.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace pw {

class Platform {
public:
    virtual ~Platform() = default;
    /// Feeds this frame's pointer and key events into `input`. Returns false
    /// once the player closed the window.
    virtual bool pollEvents(Input& input) = 0;
    /// Seconds to advance this frame (headless: always 1/60).
    virtual float frameDelta() = 0;
    /// Shows the frame and paces the loop to the target frame rate.
    virtual void present(int targetFrameRate) = 0;
    /// Size of the drawable area in pixels.
    virtual glm::ivec2 drawableSize() const = 0;
    /// True when a GL context is current and frames are drawn.
    virtual bool hasGraphics() const = 0;
    /// True while the window is minimised or has lost focus: the app stops
    /// advancing the game until it is back.
    virtual bool paused() const { return false; }
    /// While paused: true once when the window lost its picture (uncovered,
    /// resized) and wants the frame drawn again, as it stands, before the
    /// next present().
    virtual bool takeRedraw() { return false; }
    virtual std::string name() const = 0;
    /// The size of the icon the window shows; (0, 0) for none (headless, or
    /// no icon could be read).
    virtual glm::ivec2 windowIconSize() const { return {0, 0}; }
};

/// No window, no GL; every frame is 1/60 s.
std::unique_ptr<Platform> makeHeadlessPlatform(glm::ivec2 screenSize);

}  // namespace pw
