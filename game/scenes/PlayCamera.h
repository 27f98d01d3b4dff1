#pragma once
// The camera and light of both play scenes (level mode and endless mode):
// the camera looks straight down on the wheel with +z as the screen's up,
// the wheel's centre 60 % up a portrait screen and the launch point 10 % up.
namespace pw {
class World;
}

void buildPlayCamera(pw::World& world);
