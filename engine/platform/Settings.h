#pragma once
// Moved: include "engine/platform/base/Settings.h". Kept one round for branches in flight.
#include "engine/platform/base/Settings.h"
