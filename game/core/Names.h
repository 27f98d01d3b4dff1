#pragma once
// The names the game finds things by across files: scene names, tags, and the
// names of objects that one file builds and another looks up. One constant
// each, so that a scene builder and the code that finds what it built cannot
// drift apart. A name used inside one file only stays in that file.

// ---- Scenes ----------------------------------------------------------------
/// The loading scene, the game's first: it starts the bridge and moves on to the menu.
inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kMainMenuSceneName = "MainMenuScene";
/// Level mode; it reloads itself for each retry and each next level.
inline constexpr const char* kGamePlaySceneName = "GamePlayScene";
/// Endless mode. Code serving both modes tells them apart by this name.
inline constexpr const char* kInfiniteModeSceneName = "InfiniteMode";
inline constexpr const char* kCollectionSceneName = "Collectionscene";

// ---- Tags ------------------------------------------------------------------
/// Every pin, thrown, waiting or pre-placed.
inline constexpr const char* kPinTag = "pin";
/// The ring parts of a wheel: what a pin lands in.
inline constexpr const char* kRingPartTag = "RingPart";
/// Every obstacle body of an obstacle ring.
inline constexpr const char* kRingPartObstacleTag = "RingPartObstacle";
/// The obstacle creator of the wheel in play.
inline constexpr const char* kObstaclesCreatorTag = "ObstaclesCreator";

// ---- Objects ---------------------------------------------------------------
/// The launch point: the waiting pin sits under it and flies along its forward axis.
inline constexpr const char* kGenerationPointName = "GenerationPoint";
/// Under a ring part: holds the part's coin or power-up.
inline constexpr const char* kCoinHolderName = "CoinHolder";
/// In a part group beside the ring part: holds the pre-placed pins.
inline constexpr const char* kPinHolderName = "PinHolder";
/// A coin, and the auto-hit power-up, as found under a ring part.
inline constexpr const char* kCoinPath = "CoinHolder/CoinObj(Clone)";
inline constexpr const char* kPowerUpPath = "CoinHolder/PowerObj(Clone)";
/// The treasure box at the end of a won level.
inline constexpr const char* kTreasureBoxCloneName = "TreasureBox(Clone)";
/// A painting part given by the treasure box.
inline constexpr const char* kPaintItemCloneName = "PaintItem(Clone)";
/// The counters the coin and diamond flights head for.
inline constexpr const char* kCoinIconName = "CoinIcon";
inline constexpr const char* kDiamondIconName = "DiamondIcon";
/// The request bridge's object, created on first use.
inline constexpr const char* kExternalInterfaceHandlerName = "ExternalInterfaceHandler";
