#include "engine/render/RenderFixture.h"

#include "engine/platform/base/Log.h"
#include "support/TempFolder.h"

#include <SDL.h>

#include <fstream>
#include <thread>

namespace pw::test {
namespace {

TEST(SdlPlatform, OffscreenGivesARealContextOfTheAskedSize) {
    auto p = openOffscreen({72, 128});
    ASSERT_TRUE(p) << "the offscreen SDL driver could not create a GL ES 3.0 context";
    EXPECT_EQ(p->name(), "offscreen");
    EXPECT_TRUE(p->hasGraphics());
    EXPECT_TRUE(gl::hasContext());
    EXPECT_EQ(p->drawableSize(), glm::ivec2(72, 128));
    EXPECT_FALSE(p->paused());
    Input input;
    EXPECT_TRUE(p->pollEvents(input));
    EXPECT_EQ(input.screenSize(), glm::vec2(72, 128));
    EXPECT_NEAR(p->frameDelta(), 1.f / 60.f, 1e-6f) << "the first frame is one nominal frame";
    p->present(60);
    p.reset();
    EXPECT_FALSE(gl::hasContext());
}

// The window wears the PNG it is given; a missing or broken one is named in
// the log and the window opens all the same, without an icon.
TEST(SdlPlatform, TheWindowShowsItsIconAndOpensWithoutOneItCannotRead) {
    pwtest::TempFolder dir;
    Image icon{24, 16, std::vector<uint8_t>(24 * 16 * 4, 200)};
    ASSERT_TRUE(writePngAtomic(icon, dir.file("icon.png")));
    std::ofstream(dir.file("broken.png")) << "not a picture";
    struct Case {
        std::string path;
        glm::ivec2 shown;
        bool warned;
    };
    const Case cases[] = {
        {dir.file("icon.png"), {24, 16}, false},
        {dir.file("missing.png"), {0, 0}, true},
        {dir.file("broken.png"), {0, 0}, true},
        {"", {0, 0}, false},
    };
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        log::setSink([&](log::Level level, std::string_view line) {
            if (level == log::Level::Warn) warnings.emplace_back(line);
        });
        SdlPlatformOptions o;
        o.windowSize = {16, 16};
        o.vsync = false;
        o.iconPath = c.path;
        auto p = makeSdlPlatform(o);
        log::setSink({});
        ASSERT_TRUE(p) << c.path;
        EXPECT_EQ(p->windowIconSize(), c.shown) << c.path;
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.path;
        if (c.warned) {
            EXPECT_NE(warnings[0].find(c.path), std::string::npos) << warnings[0];
        }
    }
}

/// An offscreen window that keeps a window's real clock, as a player's would.
std::unique_ptr<Platform> openWithRealClock(glm::ivec2 size, bool paceFrames) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlPlatformOptions o;
    o.windowSize = size;
    o.vsync = false;
    o.paceFrames = paceFrames;
    o.realTimeOffscreen = true;
    return makeSdlPlatform(o);
}

TEST(SdlPlatform, FramePacingHoldsTheTargetRateWithoutVsync) {
    auto p = openWithRealClock({16, 16}, true);
    ASSERT_TRUE(p);
    // Timed from before the first frame: pacing keeps to its schedule, so a
    // frame that wakes late is made up by the next ones, and on a loaded
    // machine a clock started after the first frame can read short.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 6; ++i) p->present(50);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 0.119) << "six frames at 50 per second take at least 0.12 s";
}

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

// Offscreen frames are 1/60 s whatever the clock says, so frame N of a run
// shows the same moment every time.
TEST(SdlPlatform, OffscreenFramesTakeAFixedStep) {
    auto p = openOffscreen({16, 16});
    ASSERT_TRUE(p);
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(p->frameDelta(), 1.f / 60.f);
    }
}

TEST(SdlPlatform, AWindowOpensAtItsSizeWhenTheDesktopFitsIt) {
    struct Case {
        glm::ivec2 wanted, usable, opened;
    };
    const Case cases[] = {
        {{720, 1280}, {800, 1400}, {720, 1280}},   // fits with its title bar
        {{720, 1280}, {1920, 1040}, {562, 1000}},  // a landscape desktop: scaled, aspect kept
        {{720, 1280}, {600, 1400}, {600, 1066}},   // too wide
        {{720, 1280}, {0, 0}, {720, 1280}},        // no desktop size known
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitWindowToDesktop(c.wanted, c.usable), c.opened) << c.usable.x << "x" << c.usable.y;
}

TEST(SdlPlatform, LosingFocusPausesAndTheTimeAwayIsNotOneFrame) {
    auto p = openWithRealClock({72, 128}, false);
    ASSERT_TRUE(p);
    Input input;
    p->pollEvents(input);
    p->frameDelta();
    p->present(60);  // the window has shown a frame
    struct Case {
        Uint8 away, back;
    };
    for (const Case& c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                          Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
        pushWindowEvent(c.away);
        p->pollEvents(input);
        EXPECT_TRUE(p->paused());
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        pushWindowEvent(c.back);
        p->pollEvents(input);
        EXPECT_FALSE(p->paused());
        EXPECT_NEAR(p->frameDelta(), 1.f / 60.f, 1e-6f) << "the first frame back is one nominal frame";
    }
}

// A window that opens behind another one still shows the game's first
// frame; once paused, it draws again only when it is uncovered or resized,
// once for each time, and not for other window events.
TEST(SdlPlatform, APausedWindowDrawsItsFirstFrameAndAgainWhenUncovered) {
    auto p = openWithRealClock({72, 128}, false);
    ASSERT_TRUE(p);
    Input input;
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    p->pollEvents(input);
    EXPECT_FALSE(p->paused()) << "the first frame is drawn without focus";
    p->present(60);
    EXPECT_TRUE(p->paused());
    EXPECT_FALSE(p->takeRedraw());
    struct Case {
        Uint8 event;
        bool redraw;
    };
    for (const Case& c : {Case{SDL_WINDOWEVENT_EXPOSED, true}, Case{SDL_WINDOWEVENT_SIZE_CHANGED, true},
                          Case{SDL_WINDOWEVENT_MOVED, false}}) {
        pushWindowEvent(c.event);
        p->pollEvents(input);
        EXPECT_EQ(p->takeRedraw(), c.redraw) << int(c.event);
        EXPECT_FALSE(p->takeRedraw()) << "once per loss";
        p->present(60);
        EXPECT_TRUE(p->paused());
    }
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    p->pollEvents(input);
    EXPECT_FALSE(p->paused());
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    p->pollEvents(input);
    EXPECT_FALSE(p->takeRedraw()) << "a running window draws every frame anyway";
}

TEST(SdlPlatform, MouseAndKeysReachTheInputFromTheBottomLeft) {
    auto p = openOffscreen({72, 128});
    ASSERT_TRUE(p);
    Input input;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 28;  // from the top
    SDL_PushEvent(&e);
    struct KeyCase {
        SDL_Keycode sym;
        Key key;
    };
    const KeyCase keys[] = {{SDLK_3, Key::Digit3}, {SDLK_0, Key::Digit0}, {SDLK_ESCAPE, Key::Back}};
    for (const KeyCase& k : keys) {
        SDL_Event ke{};
        ke.type = SDL_KEYDOWN;
        ke.key.keysym.sym = k.sym;
        SDL_PushEvent(&ke);
    }
    ASSERT_TRUE(p->pollEvents(input));
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 100));
    for (const KeyCase& k : keys) EXPECT_TRUE(input.keyPressed(k.key)) << int(k.key);
    EXPECT_FALSE(input.keyPressed(Key::Digit5));

    input.endFrame();
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(p->pollEvents(input)) << "closing the window ends the loop";
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_FALSE(input.pointerHeld());
}

}  // namespace
}  // namespace pw::test
