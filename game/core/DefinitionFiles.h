#pragma once
// Where the definition files live and how they are read and written.
//
// A definition is found by its asset path: "Levels/Level" + n for level n
// (no leading zeros) and "Levels/InfiniteModeData" for endless mode. The
// asset path "Levels/<name>" is the JSON file <assets>/levels/<name>.json.
// Field names in the files are the record fields' names; a missing field
// takes the record's default.
//
// Reading checks what it reads. Each problem names the file, the field path
// (for example _WheelProprties[2]._InnerObstacles.ObstacleSpeedRange), what
// was expected and what was found: an unreadable or missing file, broken
// JSON, a wrong type, a negative count, a range string with a piece that is
// not a number, an unknown field. A definition with problems is not used.

#include "game/core/Definitions.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

struct DefinitionError {
    std::string file;
    std::string field;  // empty for the file as a whole
    std::string expected;
    std::string found;
    std::string message() const;
};

template <class T>
struct Loaded {
    T value{};
    std::vector<DefinitionError> errors;
    bool ok() const { return errors.empty(); }
    /// Every problem, one per line.
    std::string message() const {
        std::string out;
        for (const DefinitionError& e : errors) out += e.message() + "\n";
        return out;
    }
};

inline constexpr std::string_view kEndlessAssetPath = "Levels/InfiniteModeData";

/// "Levels/Level" + n.
std::string levelAssetPath(int level);
/// The file behind a definition asset path under `assetsRoot`.
std::string definitionFile(const std::string& assetsRoot, std::string_view assetPath);

/// The assets folder of the running game: set by the app, else the
/// environment variable PINWHEEL_ASSETS, else "assets".
const std::string& assetsRoot();
void setAssetsRoot(std::string root);

Loaded<LevelData> loadLevelData(const std::string& file);
Loaded<InfinteModeData> loadInfinteModeData(const std::string& file);
/// The same from text; `file` only names the source in messages.
Loaded<LevelData> parseLevelData(std::string_view text, const std::string& file);
Loaded<InfinteModeData> parseInfinteModeData(std::string_view text, const std::string& file);

/// The records as JSON with the fields in declaration order.
nlohmann::ordered_json toJson(const LevelData& level);
nlohmann::ordered_json toJson(const InfinteModeData& endless);
/// Pretty-printed file text (two-space indent, trailing newline).
std::string definitionText(const nlohmann::ordered_json& json);
