// --fullscreen and F11 in a real window: the offscreen driver has no
// fullscreen, so the test starts a virtual X server of its own (Xvfb, from
// the xvfb package) and opens the window on it with SDL's X11 driver.
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/platform/base/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pw::test {
namespace {

/// Xvfb on a display number it picks itself (-displayfd), for as long as the
/// object lives. Many copies of the suite run at once, each with its own.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        // Two servers starting together can race for one number; the loser
        // exits before it names a display, and a second try finds another.
        for (int attempt = 0; attempt < 2 && !display_; ++attempt) start();
    }
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::optional<std::string>& display() const { return display_; }
    /// The Xvfb program could be started at all.
    bool installed() const { return installed_; }

    /// The server has not exited (it is the test's child, so a dead one is
    /// reaped here and not mistaken for a live one).
    bool running() {
        if (pid_ <= 0) return false;
        if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
        pid_ = 0;
        return false;
    }

    /// Starts a fresh server if this one has died; true when one runs.
    bool keepRunning() {
        if (running()) return true;
        display_.reset();
        start();
        return display_.has_value();
    }

    /// What the server said on stderr, for a failure message.
    std::string log() const {
        std::ifstream in(logPath_);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

  private:
    void start() {
        stop();
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        // -noreset: by default the server resets when its last client leaves,
        // and the next window, opened at that moment, finds no display.
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                              "-screen", "0", "1280x1024x24", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const bool spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned)
            installed_ = true;
        else
            pid_ = 0;
        // Xvfb writes its display number once it takes connections; it may
        // also hang on a broken machine, so the wait is bounded.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty() && answers(number))
            display_ = ":" + number;
        else
            stop();
    }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }

    /// An X client's opening handshake on the display's socket gets the
    /// server's "success" byte back.
    static bool answers(const std::string& number) {
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", number.c_str());
        timeval timeout{10, 0};
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // Little-endian, protocol 11.0, no authorisation.
        const unsigned char hello[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        unsigned char reply = 0;
        const bool ok = connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                        write(s, hello, sizeof hello) == static_cast<ssize_t>(sizeof hello) &&
                        read(s, &reply, 1) == 1 && reply == 1;
        close(s);
        return ok;
    }

    pwtest::TempFolder folder_;
    std::string logPath_ = folder_.file("xvfb.log");
    pid_t pid_ = 0;
    bool installed_ = false;
    std::optional<std::string> display_;
};

bool windowFullscreen() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void pressF11(Platform& platform, Input& input) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
    input.endFrame();
    platform.pollEvents(input);
}

TEST(SdlWindow, FullscreenOpensSoAndF11TogglesIt) {
    VirtualDisplay x;
    if (!x.installed()) GTEST_SKIP() << "no virtual X server to open a real window on (install the xvfb package)";
    ASSERT_TRUE(x.display()) << "the virtual X server did not start:\n" << x.log();
    pwtest::ScopedEnvironment env;
    env.set("SDL_VIDEODRIVER", "x11");

    for (bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen ? "--fullscreen" : "a window");
        ASSERT_TRUE(x.keepRunning()) << "the virtual X server died and did not start again:\n" << x.log();
        env.set("DISPLAY", x.display()->c_str());
        SdlPlatformOptions o;
        o.windowSize = {360, 640};
        o.vsync = false;
        o.paceFrames = false;
        o.fullscreen = fullscreen;
        std::string error;
        auto platform = makeSdlPlatform(o, &error);
        ASSERT_TRUE(platform) << error << "\nthe virtual X server " << (x.running() ? "runs" : "has died")
                              << "; it said:\n" << x.log();
        EXPECT_EQ(platform->name(), "sdl");
        Input input;
        platform->pollEvents(input);
        EXPECT_EQ(windowFullscreen(), fullscreen);
        pressF11(*platform, input);
        EXPECT_EQ(windowFullscreen(), !fullscreen) << "F11 toggles";
        for (Key k : {Key::Back, Key::Digit0}) EXPECT_FALSE(input.keyPressed(k)) << "F11 is no key of the game";
        pressF11(*platform, input);
        EXPECT_EQ(windowFullscreen(), fullscreen) << "and toggles back";
    }
}

}  // namespace
}  // namespace pw::test
