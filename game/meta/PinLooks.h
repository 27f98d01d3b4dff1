#pragma once
// The 27 pin looks: which tail and head make each one. Entry n − 1 belongs
// to pin number n and reads "tail-head". Heads below 12 are flat, one-sided
// shapes that the main menu shows twice (a mirrored second head); heads from
// 12 up are solids. The scene gives these to DataManager.PinHeadTailCombinations.

#include <string>
#include <vector>

/// Pin looks in the catalogue.
inline constexpr int kPinLookCount = 27;
/// Wheel looks in the catalogue (0, the grey locked look, comes on top).
inline constexpr int kWheelLookCount = 24;
/// Tail meshes and images: ids 1 to this.
inline constexpr int kPinTailCount = 9;

/// The 27 "tail-head" entries, in pin-number order.
const std::vector<std::string>& defaultPinHeadTailCombinations();

/// The combinations in use: DataManager.Instance's list, or the table above
/// when there is no DataManager or its list is empty.
const std::vector<std::string>& currentPinHeadTailCombinations();
