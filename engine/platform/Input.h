#pragma once
// Moved: include "engine/platform/base/Input.h". Kept one round for branches in flight.
#include "engine/platform/base/Input.h"
