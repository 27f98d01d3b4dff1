/*
 * Plays a short rumble on the first haptic device through SDL. The device is opened by the first
 * vibrate() call, and its state sits in one static Haptics that shutdownVibration returns to
 * unopened, so a later call tries again.
 */
#include "engine/platform/Vibration.h"

#include "engine/platform/base/Log.h"

#include <SDL.h>

namespace pw {
namespace {

struct Haptics {
    bool tried = false;  // the subsystem was asked for once
    bool subsystem = false;
    SDL_Haptic* device = nullptr;
    long count = 0;
    bool rumbleFailed = false;  // logged once
};

Haptics& haptics() {
    static Haptics h;
    return h;
}

void openHaptics(Haptics& h) {
    // Set before anything can fail, so a machine without haptics is asked and logged once, not at
    // each call.
    h.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log::info("vibration: no haptics ({}); vibration does nothing", SDL_GetError());
        return;
    }
    h.subsystem = true;
    if (SDL_NumHaptics() < 1) {
        log::info("vibration: no haptic device; vibration does nothing");
        return;
    }
    h.device = SDL_HapticOpen(0);
    if (h.device && SDL_HapticRumbleSupported(h.device) == SDL_TRUE && SDL_HapticRumbleInit(h.device) == 0) {
        log::info("vibration: rumble on {}", SDL_HapticName(0) ? SDL_HapticName(0) : "haptic device 0");
        return;
    }
    log::info("vibration: the haptic device cannot rumble ({}); vibration does nothing", SDL_GetError());
    if (h.device) SDL_HapticClose(h.device);
    h.device = nullptr;
}

}  // namespace

void vibrate() {
    Haptics& h = haptics();
    // Counts requests, not rumbles: it rises even with no device, and shutdown does not reset it.
    ++h.count;
    if (!h.tried) openHaptics(h);
    // Half strength for 200 ms.
    if (h.device && SDL_HapticRumblePlay(h.device, 0.5f, 200) != 0 && !h.rumbleFailed) {
        h.rumbleFailed = true;
        log::warn("vibration: rumble failed: {}", SDL_GetError());
    }
}

long vibrationCount() {
    return haptics().count;
}

void shutdownVibration() {
    Haptics& h = haptics();
    // The device must be closed before its subsystem quits. Both fields are then cleared, so a
    // second call does nothing.
    if (h.device) SDL_HapticClose(h.device);
    h.device = nullptr;
    if (h.subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    h.subsystem = false;
    h.tried = false;
}

}  // namespace pw
