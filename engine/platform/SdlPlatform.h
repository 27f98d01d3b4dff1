#pragma once
// Moved: include "engine/platform/sdl/SdlPlatform.h". Kept one round for branches in flight.
#include "engine/platform/sdl/SdlPlatform.h"
