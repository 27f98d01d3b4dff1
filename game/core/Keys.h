#pragma once
// Every key the game keeps between runs, with its type and the value a read
// returns when the key is absent. Plain keys live in the preference store,
// the two level-progress keys in the encrypted store. Keys written as a
// prefix plus a number ("UnlockedPin" + 12 is UnlockedPin12: decimal digits,
// no separator, no leading zeros) are built by the functions at the end.
//
// Reads and writes go to the stores of the running game (pw::Stores) at the
// moment of use; see SavedState.h.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

inline constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

/// An integer key of the preference store. A stored value outside
/// [min, max] is repaired to the nearest end when it is read (see
/// SavedState.h); the absent default is returned as it is.
struct IntKey {
    std::string name;
    int32_t absent = 0;
    int32_t min = kIntMin;
    int32_t max = kIntMax;
};
/// A text key of the preference store.
struct TextKey {
    std::string name;
    std::string absent;
};
/// A date-time kept as the decimal text of the packed 64-bit date-time value.
struct DateTimeKey {
    std::string name;
    std::string absent;
};
/// An integer key of the encrypted store, with its sound range as above.
struct EncryptedIntKey {
    std::string name;
    int32_t absent = 0;
    int32_t min = kIntMin;
    int32_t max = kIntMax;
};

namespace Keys {

// ---- Preference store ------------------------------------------------------
inline const IntKey FisrtLaunch{"FisrtLaunch", 0, 0, 1};  // 1 once first-launch defaults are written
inline const IntKey TotalCoins{"TotalCoins", 0, 0, kIntMax};
inline const IntKey TotalDiamonds{"TotalDiamonds", 0, 0, kIntMax};
inline const IntKey CurrentSelectedPinNumber{"CurrentSelectedPinNumber", 0, 1, 27};  // pin looks 1 to 27
inline const IntKey CurrentSelectedWheelNumber{"CurrentSelectedWheelNumber", 0, 1, 24};  // > 16: skull look
inline const IntKey ProbabilityOfItems{"ProbabilityOfItems", 0, 0, 4};  // treasure cycle, 0 to 4
inline const IntKey InfiniteModeHighScore{"InfiniteModeHighScore", 0, 0, kIntMax};
inline const IntKey FirstTimeTutorial{"FirstTimeTutorial", 0, 0, 1};
inline const IntKey FirstTimeTutorialInfiniteMode{"FirstTimeTutorialInfiniteMode", 0, 0, 1};
inline const IntKey LastSelectedLevel{"LastSelectedLevel", 0, 0, 180};
inline const IntKey FullScreenAdsCount{"FullScreenAdsCount", 0, 0, 2};  // retries since the last interstitial
inline const IntKey SettingsFirstLaunch{"SettingsFirstLaunch", 0, 0, 1};
inline const IntKey SoundEnabled{"SoundEnabled", 0, 0, 1};          // 0 = sound on, 1 = sound off
inline const IntKey VibrationEnabled{"VibrationEnabled", 0, 0, 1};  // 0 = vibration on, 1 = off
inline const IntKey ColourShapes{"ColourShapes", 0, 0, 1};          // 1 = colours also shown by shapes
inline const IntKey FirstTimeChecker{"FirstTimeChecker", 0, 0, 1};  // 1 while a gift window is stored
inline const DateTimeKey ServereventStartTime{"ServereventStartTime", ""};
inline const DateTimeKey ServereventEndTime{"ServereventEndTime", ""};
inline const DateTimeKey eventStartTime{"eventStartTime", ""};
inline const DateTimeKey eventEndTime{"eventEndTime", ""};
inline const IntKey GameOver{"GameOver", 0, 0, 2};          // 1 level mode, 2 endless mode, 0 on quit
inline const TextKey LevelCompleted{"LevelCompleted", ""};  // "YES" or "NO"

// Prefix keys, each followed by a number (see the functions below).
inline const IntKey UnlockedPinPrefix{"UnlockedPin", 0};
inline const IntKey UnlockedWheelPrefix{"UnlockedWheel", 0};
inline const IntKey FramePrefix{"Frame", 0};
inline const IntKey FrameCollectedPrefix{"FrameCollected", 0};
inline const IntKey UnLockLevelPrefix{"UnLockLevel", 0};
inline const IntKey SkipLevelPrefix{"SkipLevel", 0};
inline constexpr std::string_view PaintingPartPrefix = "PaintingFrames/Painting";  // + f + "Part" + p

// ---- Encrypted store -------------------------------------------------------
inline const EncryptedIntKey unlocked_level{"unlocked_level", 0, 1, 181};    // 181: all cleared
inline const EncryptedIntKey played_level{"played_level", 0, 1, kIntMax};  // levels done or skipped, plus one

// ---- Prefix keys -----------------------------------------------------------
/// "UnlockedPin" + n: 1 when pin look n is owned.
IntKey UnlockedPin(int n);
/// "UnlockedWheel" + n: 1 when wheel look n is owned.
IntKey UnlockedWheel(int n);
/// "Frame" + n: 1 when painting n is complete.
IntKey Frame(int n);
/// "FrameCollected" + n: 1 when the reward of painting n was collected.
IntKey FrameCollected(int n);
/// "UnLockLevel" + n: level n reached.
IntKey UnLockLevel(int n);
/// "SkipLevel" + n: the cleared skip mark of level n.
IntKey SkipLevel(int n);
/// "PaintingFrames/Painting" + f + "Part" + p: part p of painting f won. The
/// same text is the asset path of that part's picture.
IntKey PaintingPart(int frame, int part);

}  // namespace Keys
