#pragma once
// The wheel templates of the play scene, fixed in one table so that the level
// content, the level checker and the scene builder agree on them.
//
// A wheel definition picks its template from its kind k (`CurrentWheelId`),
// whether it lists colours, and the wheel look L the player selected:
//   L >= 17 (skull looks)            → entry k + 3
//   colours listed and k >= 3        → entry 2
//   otherwise                        → entry k - 1
// Because the look is the player's choice, every definition must work with
// both families of looks. The part counts below are laid out so that a kind
// has the same number of parts under either family:
//   kind 1 and 5 → 6 parts, kind 2 and 6 → 8 parts, kind 3 → 12, kind 4 → 16.
// Kinds 5 and 6 remove each part a pin lands in; with looks 1 to 16 they use
// entries 4 and 5, which are also the skull templates of kinds 1 and 2.
//
// Coloured wheels need numbered part groups the colours can be read back
// from; the templates that a coloured definition can reach carry them. With
// looks 1 to 16 a coloured wheel of kind 4 would take the 12-part entry 2
// while a skull look takes the 16-part entry 7, so coloured wheels keep to
// kinds 1 to 3.
//
// Every template carries five body layers (layer 0 and four that rise).

#include <array>
#include <optional>

struct WheelTemplate {
    int entry;      // index into the play scene's wheel templates
    int kind;       // the `CurrentWheelId` it is built for (with its look family)
    int partCount;  // ring parts around the wheel
    bool skull;     // built for the skull looks (17 to 24)
    bool coloured;  // part groups numbered for coloured play
};

inline constexpr int kFirstSkullLook = 17;
inline constexpr int kHighestWheelKind = 6;
/// Kinds from this one on remove each ring part that a pin lands in.
inline constexpr int kFirstRemovingKind = 5;
/// Obstacle templates of the obstacle creator; `Obstacleid` k uses entry k - 1.
inline constexpr int kObstacleTemplateCount = 4;

inline constexpr std::array<WheelTemplate, 10> kWheelTemplates{{
    // entry, kind, parts, skull, coloured
    {0, 1, 6, false, true},
    {1, 2, 8, false, true},
    {2, 3, 12, false, true},  // also every coloured wheel of kind 3 and up
    {3, 4, 16, false, false},
    {4, 1, 6, true, true},  // also kind 5 with looks 1 to 16
    {5, 2, 8, true, true},  // also kind 6 with looks 1 to 16
    {6, 3, 12, true, true},
    {7, 4, 16, true, false},
    {8, 5, 6, true, false},
    {9, 6, 8, true, false},
}};

/// The template entry a wheel of kind `kind` uses with look `look`.
constexpr int chooseWheelTemplate(int kind, bool hasColours, int look) {
    if (look >= kFirstSkullLook) return kind + 3;
    if (hasColours && kind >= 3) return 2;
    return kind - 1;
}

/// The template at `entry`, or nothing when the table has no such entry.
constexpr std::optional<WheelTemplate> wheelTemplate(int entry) {
    if (entry < 0 || entry >= int(kWheelTemplates.size())) return std::nullopt;
    return kWheelTemplates[size_t(entry)];
}

/// Coins plus the power-up a wheel of `partCount` parts carries.
constexpr int pickupCount(int partCount) {
    switch (partCount) {
        case 6:
            return 1;
        case 8:
            return 2;
        case 12:
            return 4;
        case 16:
            return 6;
        default:
            return 0;
    }
}

/// Ring parts free of coins and the power-up: the most pre-placed pins a wheel takes.
constexpr int partsFreeOfPickups(int partCount) {
    return partCount - pickupCount(partCount);
}

/// The two look families a player can choose from, by a representative look.
inline constexpr std::array<int, 2> kLookFamilies{1, kFirstSkullLook};
