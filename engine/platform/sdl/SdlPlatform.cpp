// The SDL window and offscreen back end. Pointer positions are converted from
// window coordinates to drawable pixels counted from the bottom-left corner.
// While the window is minimised or has lost focus the platform reports
// paused(), and the first frame after it comes back advances by one nominal
// frame instead of the whole time away. A window that opens without focus
// still draws its first frame, and a paused window that is uncovered or
// resized draws its frame again without the game moving on.

#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/platform/base/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Image.h"

#include <SDL.h>
#include <glm/common.hpp>

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/Browser.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace pw {
namespace {

using Clock = std::chrono::steady_clock;

[[maybe_unused]] constexpr const char* kNoDisplay =
    "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless for no "
    "window, or with SDL_VIDEODRIVER=offscreen to draw without a display";

class SdlPlatform final : public Platform {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override {
        if (context_) {
            gl::contextDestroyed();
            SDL_GL_MakeCurrent(window_, nullptr);
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(const SdlPlatformOptions& o) {
        options_ = o;
        if (o.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
#ifndef __EMSCRIPTEN__  // a page always has its canvas
        // Asking SDL would only add the display libraries' own complaints.
        if (!o.offscreen && !SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
            return failWith(kNoDisplay);
#endif
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
        videoInit_ = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
        // With no display SDL falls back to a driver that shows nothing; a
        // player would wait for a window that never comes.
        if (driver && !driverAskedFor(driver) &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
            return failWith(std::string("no display to open the window on (none answered, and SDL fell back to its \"") +
                            driver + "\" driver); run with --headless for no window, or with "
                            "SDL_VIDEODRIVER=offscreen to draw without a display");
        fixedStep_ = offscreen_ && !o.realTimeOffscreen;

        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

        glm::ivec2 size = glm::max(o.windowSize, glm::ivec2(1));
#ifdef __EMSCRIPTEN__
        // The canvas fills the page (its style says so) and follows it when
        // it turns or resizes; it draws at the device's own pixels.
        size = glm::max(browser::pageSize(), glm::ivec2(1));
#else
        SDL_Rect usable;
        if (!offscreen_ && SDL_GetDisplayUsableBounds(0, &usable) == 0)
            size = fitWindowToDesktop(size, {usable.w, usable.h});
#endif
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (!offscreen_) flags |= SDL_WINDOW_RESIZABLE;
        if (o.fullscreen && !offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                   flags);
        if (!window_) return fail("cannot open the window");
        if (!o.iconPath.empty()) setIcon(o.iconPath);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return fail("cannot create a GL ES 3.0 context");
        if (SDL_GL_MakeCurrent(window_, context_) != 0) return fail("cannot make the GL context current");
        gl::contextCreated();
        gl::keepDriverLoaded();
#ifdef __EMSCRIPTEN__
        vsync_ = true;  // the browser's animation frames pace the loop
#else
        vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
        if (!o.vsync) SDL_GL_SetSwapInterval(0);
#endif
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        log::info("{} window {}x{}, {} on {}{}", offscreen_ ? "offscreen" : "SDL", size.x, size.y,
                  version ? version : "?", renderer ? renderer : "?", vsync_ ? ", vsync" : "");
        return true;
    }

    bool pollEvents(Input& input) override {
        input.setScreenSize(glm::vec2(drawableSize()));
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: open = false; break;
                case SDL_WINDOWEVENT: windowEvent(e.window); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        input.press(fromWindow(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        input.release(fromWindow(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID) input.move(fromWindow(e.motion.x, e.motion.y));
                    break;
                case SDL_FINGERDOWN:
                    if (!finger_) {
                        finger_ = e.tfinger.fingerId;
                        fingerHeld_ = true;
                        input.press(fromNormalised(e.tfinger.x, e.tfinger.y));
                    }
                    break;
                case SDL_FINGERMOTION:
                    if (fingerHeld_ && e.tfinger.fingerId == finger_)
                        input.move(fromNormalised(e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_FINGERUP:
                    if (fingerHeld_ && e.tfinger.fingerId == finger_) {
                        fingerHeld_ = false;
                        finger_ = 0;
                        input.release(fromNormalised(e.tfinger.x, e.tfinger.y));
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
                    else key(input, e.key.keysym.sym);
                    break;
                default: break;
            }
        }
        input.setScreenSize(glm::vec2(drawableSize()));
        return open;
    }

    float frameDelta() override {
        if (fixedStep_) return 1.f / 60.f;
        const auto now = Clock::now();
        float dt = 1.f / 60.f;
        if (haveLast_ && !resumed_) dt = std::chrono::duration<float>(now - last_).count();
        haveLast_ = true;
        resumed_ = false;
        last_ = now;
        return dt;
    }

    void present(int targetFrameRate) override {
        if (paused()) {
            if (redrawn_) {
                redrawn_ = false;
                SDL_GL_SwapWindow(window_);
            }
#ifndef __EMSCRIPTEN__  // a hidden page gets no animation frames anyway
            // Nothing new to show; keep the loop from spinning until we are back.
            SDL_Delay(50);
#endif
            return;
        }
        SDL_GL_SwapWindow(window_);
        if (!presented_) {
            presented_ = true;
            if (paused()) log::info("paused: the window is {}", minimised_ ? "minimised" : "in the background");
        }
        if (vsync_ || fixedStep_ || !options_.paceFrames || targetFrameRate <= 0) return;
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        const auto now = Clock::now();
        if (!havePace_ || now > nextFrame_ + period) nextFrame_ = now;  // first frame, or fell behind: start afresh
        havePace_ = true;
        nextFrame_ += period;
        std::this_thread::sleep_until(nextFrame_);
    }

    glm::ivec2 drawableSize() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {std::max(w, 1), std::max(h, 1)};
    }
    bool hasGraphics() const override { return true; }
    // Not before the first frame is shown: a window that opens without focus
    // would otherwise stay empty until it gets it.
    bool paused() const override { return presented_ && (minimised_ || !focused_); }
    bool takeRedraw() override {
        if (!paused() || !lostPicture_) return false;
        lostPicture_ = false;
        redrawn_ = true;
        return true;
    }
    std::string name() const override { return offscreen_ ? "offscreen" : "sdl"; }
    bool fullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
    glm::ivec2 windowIconSize() const override { return iconSize_; }

    std::string error;  // why open() failed, in one line

private:
    bool fail(const char* what) { return failWith(std::string(what) + ": " + SDL_GetError()); }
    bool failWith(std::string message) {
        error = std::move(message);
        return false;
    }

    // True when the player named the driver (SDL_VIDEODRIVER or our own
    // offscreen option), so whatever it shows is what was wanted.
    bool driverAskedFor(const char* driver) const {
        if (options_.offscreen) return true;
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        return asked && SDL_strcasecmp(asked, driver) == 0;
    }

    // SDL keeps its own copy of the pixels, so the surface only lives for the call.
    void setIcon(const std::string& path) {
        std::string why;
        std::optional<Image> icon = decodePng(path, &why);
        if (!icon) {
            log::warn("the window has no icon: {}: {}", path, why);
            return;
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            icon->rgba.data(), icon->width, icon->height, 32, icon->width * 4,
            SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            log::warn("the window has no icon: {}: {}", path, SDL_GetError());
            return;
        }
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
        iconSize_ = {icon->width, icon->height};
    }

    void toggleFullscreen() {
        if (offscreen_) return;
        const bool on = !fullscreen();
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            log::warn("cannot {} fullscreen: {}", on ? "go" : "leave", SDL_GetError());
    }

    void windowEvent(const SDL_WindowEvent& w) {
        const bool wasPaused = paused();
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: lostPicture_ = paused(); break;
            default: break;
        }
        if (wasPaused && !paused()) {
            resumed_ = true;
            havePace_ = false;
        }
        if (!wasPaused && paused()) log::info("paused: the window is {}", minimised_ ? "minimised" : "in the background");
    }

    glm::vec2 fromWindow(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const glm::ivec2 d = drawableSize();
        const float sx = ww > 0 ? float(d.x) / float(ww) : 1.f, sy = wh > 0 ? float(d.y) / float(wh) : 1.f;
        return {float(x) * sx, float(d.y) - float(y) * sy};
    }
    glm::vec2 fromNormalised(float x, float y) const {
        const glm::ivec2 d = drawableSize();
        return {x * float(d.x), (1.f - y) * float(d.y)};
    }

    static void key(Input& input, SDL_Keycode k) {
        if (k >= SDLK_0 && k <= SDLK_9) input.key(Key(int(Key::Digit0) + (k - SDLK_0)));
        else if (k >= SDLK_KP_1 && k <= SDLK_KP_9) input.key(Key(int(Key::Digit1) + (k - SDLK_KP_1)));
        else if (k == SDLK_KP_0) input.key(Key::Digit0);
        else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) input.key(Key::Back);
    }

    SdlPlatformOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoInit_ = false, offscreen_ = false, vsync_ = false, fixedStep_ = false;
    bool focused_ = true, minimised_ = false;
    bool presented_ = false, lostPicture_ = false, redrawn_ = false;
    glm::ivec2 iconSize_{0, 0};
    SDL_FingerID finger_ = 0;
    bool fingerHeld_ = false;
    bool haveLast_ = false, resumed_ = false, havePace_ = false;
    Clock::time_point last_{}, nextFrame_{};
};

}  // namespace

std::unique_ptr<Platform> makeSdlPlatform(const SdlPlatformOptions& options, std::string* error) {
    auto p = std::make_unique<SdlPlatform>();
    if (!p->open(options)) {
        if (error) *error = p->error;
        else log::error("{}", p->error);
        return nullptr;
    }
    return p;
}

glm::ivec2 fitWindowToDesktop(glm::ivec2 wanted, glm::ivec2 usable) {
    // The usable area leaves out the desktop's panels, not the window's title bar.
    constexpr int kTitleBar = 40;
    if (usable.x <= 0 || usable.y <= 0 || (wanted.x <= usable.x && wanted.y + kTitleBar <= usable.y)) return wanted;
    // Too big: scale down, keeping the aspect.
    const float scale = std::min(float(usable.x) / float(wanted.x),
                                 float(std::max(usable.y - kTitleBar, 1)) / float(wanted.y));
    return glm::max(glm::ivec2(glm::vec2(wanted) * scale), glm::ivec2(1));
}

}  // namespace pw
