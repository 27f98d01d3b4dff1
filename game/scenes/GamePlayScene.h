#pragma once
// "GamePlayScene": level mode. The registry GameManager with its templates
// and screens, the wheel holder, the launch point, the camera above the
// wheel and the heads-up display, which starts the level flow.
namespace pw {
class World;
}

inline constexpr const char* kGamePlaySceneName = "GamePlayScene";

void buildGamePlayScene(pw::World& world);
