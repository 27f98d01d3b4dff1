#pragma once
// "GamePlayScene": level mode. The registry GameManager with its templates
// and screens, the wheel holder, the launch point, the camera above the
// wheel and the heads-up display, which starts the level flow.
#include "game/core/Names.h"

namespace pw {
class World;
}

void buildGamePlayScene(pw::World& world);
