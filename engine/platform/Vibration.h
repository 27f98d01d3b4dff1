#pragma once
// One short vibration of the device: a rumble on the first haptic device SDL
// finds (half strength, 200 ms). Where there is none it does nothing, and says
// so once in the log. The haptic subsystem is started on first use and needs
// no window or display.

namespace pw {

/// Vibrates once. Whether the player allows vibration is the caller's check.
void vibrate();

/// How many times vibrate() was called (tests).
long vibrationCount();

/// Closes the haptic device and stops SDL's haptic subsystem, if started.
void shutdownVibration();

}  // namespace pw
