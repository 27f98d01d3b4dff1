#include "engine/platform/web/Browser.h"

#include <emscripten.h>

#include <memory>
#include <utility>

// web/library.js: links in the helpers SDL's audio calls from JavaScript.
extern "C" void pinwheel_link_sdl_helpers();

namespace {

// One copy at a time (web/pre.js stores what changed since the last): a
// request during a copy marks the folder dirty, and the copy's end starts the
// next. A page that goes away stores at once whatever is under way.
EM_JS(void, pinwheelPersist, (), {
    var sync = Module.pinwheelSync || (Module.pinwheelSync = { running: false, again: false });
    if (sync.running) {
        sync.again = true;
        return;
    }
    sync.running = true;
    Module.pinwheelStoreSavedGame(function(error) {
        sync.running = false;
        if (error) console.warn("pinwheel: the saved game could not be stored: " + error);
        if (Module.onSavedGameStored) Module.onSavedGameStored(!error);
        if (sync.again) {
            sync.again = false;
            _pinwheelPersistAgain();
        }
    });
});

EM_JS(void, pinwheelEnded, (int code, const char* message), {
    if (Module.onGameEnded) Module.onGameEnded(code, UTF8ToString(message));
});

std::function<bool()>& frameFunction() {
    static std::function<bool()> frame;
    return frame;
}

void oneFrame() {
    if (frameFunction() && frameFunction()()) return;
    emscripten_cancel_main_loop();
    frameFunction() = nullptr;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pinwheelPersistAgain() {
    pinwheelPersist();
}

namespace pw::browser {

void runFrames(std::function<bool()> frame) {
    pinwheel_link_sdl_helpers();
    frameFunction() = std::move(frame);
    // 0 frames a second: on the browser's animation frame.
    emscripten_set_main_loop(oneFrame, 0, false);
}

void persistSavedGame() {
    pinwheelPersist();
}

bool savedGameUnreadable() {
    return EM_ASM_INT({ return Module.pinwheelSavedGameUnreadable ? 1 : 0; }) != 0;
}

glm::ivec2 pageSize() {
    return {EM_ASM_INT({ return window.innerWidth | 0; }), EM_ASM_INT({ return window.innerHeight | 0; })};
}

void pageEnded(int exitCode, const std::string& message) {
    pinwheelEnded(exitCode, message.c_str());
}

}  // namespace pw::browser
