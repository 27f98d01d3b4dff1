#pragma once
// The scene names now live with the game's other shared names.
#include "game/core/Names.h"
