#pragma once
// Moved: include "engine/platform/base/Platform.h". Kept one round for branches in flight.
#include "engine/platform/base/Platform.h"
