#pragma once
// The screens that follow an attempt, built on the game's screen kit: the
// reward screen (what the treasure box gave), the level-complete screen, the
// revive offer and the failed screen. The revive and failed screens serve
// level mode and endless mode alike; the failed screen shows a score in
// endless mode and a skip button in level mode.
//
// Each returns the screen's root, inactive; the play shows and hides it.
#include "engine/object/World.h"

/// The reward screen (Rewardhandler).
pw::GameObject& buildRewardScreen(pw::World& world);
/// The level-complete screen (LevelSuccessHandler); `knives` is the
/// template of the knives that fly off on "NextLevel".
pw::GameObject& buildLevelSuccessScreen(pw::World& world, pw::Handle<pw::GameObject> knives);
/// The revive offer (ReviveHandler) with its countdown of `seconds`.
pw::GameObject& buildReviveScreen(pw::World& world, float seconds = 5);
/// The failed screen (LevelfailedHandler), named `name`.
pw::GameObject& buildLevelfailedScreen(pw::World& world, const std::string& name, bool endless);

