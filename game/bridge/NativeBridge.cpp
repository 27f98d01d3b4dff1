#include "game/bridge/NativeBridge.h"

// The desktop has no native services: the bridge simulates them. The phone
// build replaces this file with android/JniNativeBridge.cpp.
#ifndef __ANDROID__
std::unique_ptr<NativeBridge> NativeBridge::platform() {
    return nullptr;
}
#endif
