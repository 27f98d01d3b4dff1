#pragma once
// The names scenes are loaded by, for the screens that lead from one to
// another. The play scenes keep theirs beside their builders
// (game/scenes/GamePlayScene.h, InfiniteModeScene.h).

/// The first scene of a run; it is never loaded by name from the game.
inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kMainMenuSceneName = "MainMenuScene";
/// The painting collection.
inline constexpr const char* kCollectionSceneName = "Collectionscene";
