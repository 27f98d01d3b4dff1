#pragma once
// "InfiniteMode": endless mode. The camera above the wheel, the launch point
// "GenerationPoint", two endless wheels (one for the ordinary wheel looks,
// one for the skull looks; the score display activates the one that fits the
// selected look), the endless pin and queue indicator templates, the score
// display with its best score, hint and "Back", and the revive and failed
// screens.
#include "game/core/Names.h"

namespace pw {
class World;
}

void buildInfiniteModeScene(pw::World& world);
