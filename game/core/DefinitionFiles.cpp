/*
 * Turns definition files into level and endless-mode records, and such records back into file
 * text. Loading goes from text to a JSON tree and then through a Reader, which copies the fields
 * it finds into records that already hold their defaults and adds problems to the error list of
 * the Loaded result. A bad field does not stop the reading, so one load can report several
 * problems. The value may then be half filled, so callers must check ok() before using it. A new
 * field needs a place in the accepted-field list, the read calls and the writer.
 */
#include "game/core/DefinitionFiles.h"

#include "engine/platform/base/DataFile.h"
#include "engine/render/Assets.h"

#include "game/core/RangeString.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

using nlohmann::json;

std::string DefinitionError::message() const {
    if (field.empty()) return fmt::format("{}: expected {}, found {}", file, expected, found);
    return fmt::format("{}: {}: expected {}, found {}", file, field, expected, found);
}

std::string levelAssetPath(int level) {
    return fmt::format("Levels/Level{}", level);
}

// Drops the "Levels/" prefix and maps the rest into the lower-case levels folder: root "assets"
// and "Levels/Level12" give "assets/levels/Level12.json". A path without the prefix is used whole,
// so "Level12" gives the same file.
std::string definitionFile(const std::string& assetsRoot, std::string_view assetPath) {
    constexpr std::string_view folder = "Levels/";
    std::string_view name = assetPath;
    if (name.starts_with(folder)) name.remove_prefix(folder.size());
    return fmt::format("{}/levels/{}.json", assetsRoot, name);
}

// Definitions live under the one assets folder every asset is loaded from.
const std::string& assetsRoot() { return pw::Assets::root(); }
void setAssetsRoot(std::string root) { pw::Assets::setRoot(std::move(root)); }

// ---- Reading -----------------------------------------------------------------

namespace {

// The "found" half of a message. Scalars are shown with their value, while lists and records are
// named by kind only, which keeps the message short however large they are.
std::string describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case json::value_t::string:
            // dump() keeps the quotes and escapes control characters, so a line break inside the
            // text cannot split the message over two lines.
            return fmt::format("text {}", j.dump());
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return fmt::format("the whole number {}", j.dump());
        case json::value_t::number_float:
            return fmt::format("the number {}", j.dump());
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "a record";
        default:
            return "something else";
    }
}

// Extends a field path by one step. At the top level the path is empty and the field stands alone,
// which avoids a leading dot.
std::string join(const std::string& path, std::string_view field) {
    return path.empty() ? std::string(field) : fmt::format("{}.{}", path, field);
}

// Checks and copies JSON fields into records. The read methods share one pattern: a missing field
// leaves `out` untouched, so `out` must hold its default beforehand, and a bad one is reported
// under its full path. The error list is held by reference and must outlive the Reader; the parse
// functions pass the list inside their own result.
class Reader {
  public:
    Reader(std::string file, std::vector<DefinitionError>& errors)
        : file_(std::move(file)), errors_(errors) {}

    // Collects the problem instead of throwing, so the caller decides whether to go on with the
    // next field.
    void error(const std::string& path, std::string expected, std::string found) {
        errors_.push_back({file_, path, std::move(expected), std::move(found)});
    }

    /// True when `j` is a record whose fields are all among `fields`.
    bool record(const json& j, const std::string& path, std::string_view what,
                std::initializer_list<std::string_view> fields) {
        // Without a record there are no fields to look up, so false tells the caller to skip this
        // part.
        if (!j.is_object()) {
            error(path, fmt::format("a {} record", what), describe(j));
            return false;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (std::string_view f : fields) known = known || it.key() == f;
            if (!known)
                error(join(path, it.key()), fmt::format("one of the fields of {}", what),
                      fmt::format("an unknown field \"{}\"", it.key()));
        }
        // Unknown fields have been reported by now, but the result is still true, so the known
        // fields are read and their problems show up in the same pass.
        return true;
    }

    /// A whole number; a count (`countLimit` >= 0) from 0 to that limit.
    void readInt(const json& obj, std::string_view name, const std::string& path, int& out, int countLimit = -1) {
        auto it = obj.find(name);
        if (it == obj.end()) return;
        const std::string field = join(path, name);
        const bool isCount = countLimit >= 0;
        const std::string expected = isCount ? "a whole number of 0 or more" : "a whole number";
        // A number written with a fraction or exponent, such as 3.0, is stored as a float by the
        // JSON library and is refused here, even when its value is whole.
        if (!it->is_number_integer()) return error(field, expected, describe(*it));
        // The range is checked in 64 bits before narrowing, because get<int>() would silently
        // change a larger value: 3000000000 is above 2147483647 and is reported. Unsigned values
        // have their own branch, since one beyond the int64_t range would come out wrong if read
        // as signed.
        if (it->is_number_unsigned() ? it->get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                     : (it->get<int64_t>() > std::numeric_limits<int>::max() ||
                                        it->get<int64_t>() < std::numeric_limits<int>::min()))
            return error(field, fmt::format("{} that fits 32 bits", expected), describe(*it));
        const int value = it->get<int>();
        if (isCount && value < 0) return error(field, expected, fmt::format("the negative count {}", value));
        if (isCount && value > countLimit)
            return error(field, fmt::format("a whole number from 0 to {}", countLimit),
                         fmt::format("the count {}", value));
        // Reached only when every check has passed, so a refused value leaves the default in
        // place.
        out = value;
    }

    // Whole numbers are accepted too, so a speed may be written as 90 or 90.0.
    void readFloat(const json& obj, std::string_view name, const std::string& path, float& out) {
        auto it = obj.find(name);
        if (it == obj.end()) return;
        const std::string field = join(path, name);
        if (!it->is_number()) return error(field, "a number", describe(*it));
        const double v = it->get<double>();
        // The test is made after narrowing: 1e39 is a finite double but becomes infinite as a
        // float.
        if (!std::isfinite(float(v))) return error(field, "a number that fits a float", describe(*it));
        out = float(v);
    }

    // Only the JSON words true and false count; 0, 1 and quoted text are reported.
    void readBool(const json& obj, std::string_view name, const std::string& path, bool& out) {
        auto it = obj.find(name);
        if (it == obj.end()) return;
        if (!it->is_boolean()) return error(join(path, name), "true or false", describe(*it));
        out = it->get<bool>();
    }

    // Parses the range only to check it and stores the original text, since the records keep
    // ranges as strings. For "0.5-x" the message names the piece "x"; when several pieces are bad,
    // only the first is named.
    void readRange(const json& obj, std::string_view name, const std::string& path, std::string& out) {
        auto it = obj.find(name);
        if (it == obj.end()) return;
        const std::string field = join(path, name);
        constexpr std::string_view expected = "a range string of numbers joined by \"-\"";
        if (!it->is_string()) return error(field, std::string(expected), describe(*it));
        const std::string text = it->get<std::string>();
        const RangeParse parsed = parseRangeString(text, '-');
        if (!parsed.ok())
            return error(
                field, std::string(expected),
                fmt::format("\"{}\", whose piece \"{}\" is not a number", text, parsed.badPieces.front()));
        out = text;
    }

    // Red, green and blue are required, alpha is optional: {"r": 1, "g": 0.5, "b": 0} gives (1,
    // 0.5, 0, 1). Channels are checked one by one, so a colour with two bad channels yields two
    // errors.
    void readColour(const json& j, const std::string& path, glm::vec4& out) {
        if (!record(j, path, "colour", {"r", "g", "b", "a"})) return;
        glm::vec4 c{0, 0, 0, 1};
        const char* names[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(names[i]);
            const std::string field = join(path, names[i]);
            if (it == j.end()) {
                if (i < 3) error(field, "a number from 0 to 1", "nothing");
                continue;
            }
            if (!it->is_number()) {
                error(field, "a number from 0 to 1", describe(*it));
                continue;
            }
            const double v = it->get<double>();
            if (!(v >= 0 && v <= 1)) {
                error(field, "a number from 0 to 1", describe(*it));
                continue;
            }
            c[i] = float(v);
        }
        // Stored even after a channel error, with the bad channel at its starting value. The
        // recorded error is what marks the definition as unusable.
        out = c;
    }

    // A template so that the inner and outer ring types share one reader; it relies on both having
    // the fields of ObstacleRing.
    template <class Ring>
    void readRing(const json& obj, std::string_view name, const std::string& path, Ring& ring) {
        auto it = obj.find(name);
        if (it == obj.end()) return;
        const std::string p = join(path, name);
        if (!record(*it, p, "obstacle ring",
                    {"Obstacleid", "_totalNumberofObs", "SpaceAmongObs", "RepeatingTimeToChangeDirection",
                     "ObstacleSpeedRange", "WaitingTime", "RepeatingIntervalsForWaitTime"}))
            return;
        // No count limit is passed here or for SpaceAmongObs, so negative values are accepted; an
        // id of 0 or less means there is no ring. The number of obstacles is a true count and must
        // lie from 0 to 36.
        readInt(*it, "Obstacleid", p, ring.Obstacleid);
        readInt(*it, "_totalNumberofObs", p, ring._totalNumberofObs, DefinitionLimits::kObstaclesPerRing);
        readInt(*it, "SpaceAmongObs", p, ring.SpaceAmongObs);
        readRange(*it, "RepeatingTimeToChangeDirection", p, ring.RepeatingTimeToChangeDirection);
        readRange(*it, "ObstacleSpeedRange", p, ring.ObstacleSpeedRange);
        readRange(*it, "WaitingTime", p, ring.WaitingTime);
        readRange(*it, "RepeatingIntervalsForWaitTime", p, ring.RepeatingIntervalsForWaitTime);
    }

    // Fills one wheel. `p` is the wheel's own path, such as _WheelProprties[2], and prefixes each
    // message from the nested readers. A field read below but absent from the accepted list would
    // be reported as unknown.
    void readWheel(const json& j, const std::string& p, WheelProprties& w) {
        if (!record(j, p, "WheelProprties",
                    {"CurrentWheelId", "WheelSpeed", "RepeatingtimeToChangeDirection", "StayIdleRangeTime",
                     "Colours", "PinHitCount", "_InnerObstacles", "_OuterObstacles", "PrePinsCount",
                     "_SkullWheel"}))
            return;
        readInt(j, "CurrentWheelId", p, w.CurrentWheelId);
        readFloat(j, "WheelSpeed", p, w.WheelSpeed);
        readFloat(j, "RepeatingtimeToChangeDirection", p, w.RepeatingtimeToChangeDirection);
        readRange(j, "StayIdleRangeTime", p, w.StayIdleRangeTime);
        if (auto it = j.find("Colours"); it != j.end()) {
            const std::string cp = join(p, "Colours");
            if (!it->is_array()) {
                error(cp, "a list of colours", describe(*it));
            } else if (it->size() > size_t(DefinitionLimits::kColours)) {
                error(cp, fmt::format("a list of at most {} colours", DefinitionLimits::kColours),
                      fmt::format("{} colours", it->size()));
            } else {
                w.Colours.resize(it->size());
                for (size_t i = 0; i < it->size(); ++i)
                    readColour((*it)[i], fmt::format("{}[{}]", cp, i), w.Colours[i]);
            }
        }
        // Read without a count limit, so zero and negative values pass; isHitCount() treats them
        // as "not a hit-count wheel". The upper bound therefore needs its own check: 1000 passes
        // and 1001 is reported, though by then the value is already stored.
        readInt(j, "PinHitCount", p, w.PinHitCount);
        if (w.PinHitCount > DefinitionLimits::kPinHitCount)
            error(join(p, "PinHitCount"), fmt::format("a whole number up to {}", DefinitionLimits::kPinHitCount),
                  fmt::format("the count {}", w.PinHitCount));
        readRing(j, "_InnerObstacles", p, w._InnerObstacles);
        readRing(j, "_OuterObstacles", p, w._OuterObstacles);
        readInt(j, "PrePinsCount", p, w.PrePinsCount, DefinitionLimits::kPrePins);
        if (auto it = j.find("_SkullWheel"); it != j.end()) {
            const std::string sp = join(p, "_SkullWheel");
            if (record(*it, sp, "SkullWheel", {"RandomTimeInterval", "WaitingTimeToClose"})) {
                readRange(*it, "RandomTimeInterval", sp, w._SkullWheel.RandomTimeInterval);
                readRange(*it, "WaitingTimeToClose", sp, w._SkullWheel.WaitingTimeToClose);
            }
        }
    }

    /// A required list field of at most `limit` entries; null when it is
    /// missing, not a list or too long.
    const json* list(const json& obj, std::string_view name, std::string_view what, int limit) {
        // The name also serves as the full path in the messages, so this suits top-level fields
        // only.
        auto it = obj.find(name);
        if (it == obj.end()) {
            error(std::string(name), fmt::format("a list of {}", what), "nothing");
            return nullptr;
        }
        if (!it->is_array()) {
            error(std::string(name), fmt::format("a list of {}", what), describe(*it));
            return nullptr;
        }
        if (it->size() > size_t(limit)) {
            error(std::string(name), fmt::format("a list of at most {} {}", limit, what),
                  fmt::format("{} entries", it->size()));
            return nullptr;
        }
        // Points into `obj` rather than copying, so the JSON tree must stay alive and unchanged
        // while the list is read.
        return &*it;
    }

    const std::string& file() const { return file_; }

  private:
    std::string file_;
    std::vector<DefinitionError>& errors_;
};

// Turns the JSON library's exceptions into one error for the whole file, so broken text takes the
// same route as a bad field. Empty text is not valid JSON and ends here too.
bool parseJson(std::string_view text, Reader& reader, json& out) {
    try {
        out = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::exception& e) {
        // Parse errors, and numbers beyond what a double holds (1e400).
        std::string what = e.what();
        if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        reader.error("", "JSON text", what);
        return false;
    }
}

// Reads at most kDefinitionFileLimit bytes' worth of file. `problem` is placed after "it" in the
// message, so it has to read as the rest of that sentence.
bool readFile(const std::string& file, std::string& text, std::vector<DefinitionError>& errors) {
    std::string problem;
    std::optional<std::string> read = pw::readDataFile(file, &problem, kDefinitionFileLimit);
    if (!read) {
        errors.push_back({file, "", "a definition file", fmt::format("no readable file: it {}", problem)});
        return false;
    }
    text = std::move(*read);
    return true;
}

}  // namespace

// Broken JSON or a top level that is not a record ends the parse with a default value and the
// errors so far. Past that point reading continues to the end, whatever is found.
Loaded<LevelData> parseLevelData(std::string_view text, const std::string& file) {
    Loaded<LevelData> out;
    Reader r(file, out.errors);
    json j;
    if (!parseJson(text, r, j)) return out;
    if (!r.record(j, "", "LevelData", {"IsWheelStacked", "_WheelProprties"})) return out;
    r.readBool(j, "IsWheelStacked", "", out.value.IsWheelStacked);
    if (const json* wheels = r.list(j, "_WheelProprties", "WheelProprties records", DefinitionLimits::kWheelsPerLevel)) {
        // Sized once up front, so entry i matches index i of the file and of the error path, and a
        // wheel that is not a record keeps its place with default values.
        out.value._WheelProprties.resize(wheels->size());
        for (size_t i = 0; i < wheels->size(); ++i)
            r.readWheel((*wheels)[i], fmt::format("_WheelProprties[{}]", i), out.value._WheelProprties[i]);
    }
    return out;
}

// Follows the same steps as parseLevelData, with the stage fields read directly in the loop.
Loaded<InfinteModeData> parseInfinteModeData(std::string_view text, const std::string& file) {
    Loaded<InfinteModeData> out;
    Reader r(file, out.errors);
    json j;
    if (!parseJson(text, r, j)) return out;
    if (!r.record(j, "", "InfinteModeData", {"_InfinteModeLevels"})) return out;
    if (const json* stages = r.list(j, "_InfinteModeLevels", "InfinteModeproperties records",
                                       DefinitionLimits::kEndlessStages)) {
        out.value._InfinteModeLevels.resize(stages->size());
        for (size_t i = 0; i < stages->size(); ++i) {
            const std::string p = fmt::format("_InfinteModeLevels[{}]", i);
            const json& s = (*stages)[i];
            InfinteModeproperties& stage = out.value._InfinteModeLevels[i];
            // Skips just this stage, so problems in later stages are still reported.
            if (!r.record(s, p, "InfinteModeproperties",
                          {"WheelSpeed", "RepeatingtimeToChangeDirection", "StayIdleRangeTime"}))
                continue;
            r.readFloat(s, "WheelSpeed", p, stage.WheelSpeed);
            r.readFloat(s, "RepeatingtimeToChangeDirection", p, stage.RepeatingtimeToChangeDirection);
            r.readRange(s, "StayIdleRangeTime", p, stage.StayIdleRangeTime);
        }
    }
    return out;
}

// A file that cannot be read returns its single error without parsing, which spares the reader a
// second, misleading complaint about empty text.
Loaded<LevelData> loadLevelData(const std::string& file) {
    std::string text;
    Loaded<LevelData> out;
    if (!readFile(file, text, out.errors)) return out;
    return parseLevelData(text, file);
}

Loaded<InfinteModeData> loadInfinteModeData(const std::string& file) {
    std::string text;
    Loaded<InfinteModeData> out;
    if (!readFile(file, text, out.errors)) return out;
    return parseInfinteModeData(text, file);
}

// ---- Writing -----------------------------------------------------------------

namespace {

using ojson = nlohmann::ordered_json;

/// The float as the shortest decimal that reads back to it, so 0.95f is
/// written 0.95 rather than 0.949999988079071.
double tidy(float f) {
    char buf[64];
    // The float overload yields the shortest digits that identify the float. Read as a double,
    // they give the double nearest 0.95, which the JSON writer prints as 0.95.
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

// ordered_json keeps insertion order, so the order of these assignments is the order in the file.
// The names must match those in readRing, or the written file would be refused on reading.
ojson ringJson(const ObstacleRing& r) {
    ojson j;
    j["Obstacleid"] = r.Obstacleid;
    j["_totalNumberofObs"] = r._totalNumberofObs;
    j["SpaceAmongObs"] = r.SpaceAmongObs;
    j["RepeatingTimeToChangeDirection"] = r.RepeatingTimeToChangeDirection;
    j["ObstacleSpeedRange"] = r.ObstacleSpeedRange;
    j["WaitingTime"] = r.WaitingTime;
    j["RepeatingIntervalsForWaitTime"] = r.RepeatingIntervalsForWaitTime;
    return j;
}

ojson wheelJson(const WheelProprties& w) {
    ojson j;
    j["CurrentWheelId"] = w.CurrentWheelId;
    j["WheelSpeed"] = tidy(w.WheelSpeed);
    j["RepeatingtimeToChangeDirection"] = tidy(w.RepeatingtimeToChangeDirection);
    j["StayIdleRangeTime"] = w.StayIdleRangeTime;
    // Starts as an explicit array so that a wheel without colours is written as []. A default
    // ojson is null, which readWheel reports as not being a list.
    ojson colours = ojson::array();
    for (const glm::vec4& c : w.Colours)
        colours.push_back(ojson{{"r", tidy(c.r)}, {"g", tidy(c.g)}, {"b", tidy(c.b)}, {"a", tidy(c.a)}});
    j["Colours"] = colours;
    j["PinHitCount"] = w.PinHitCount;
    j["_InnerObstacles"] = ringJson(w._InnerObstacles);
    j["_OuterObstacles"] = ringJson(w._OuterObstacles);
    j["PrePinsCount"] = w.PrePinsCount;
    j["_SkullWheel"] = ojson{{"RandomTimeInterval", w._SkullWheel.RandomTimeInterval},
                             {"WaitingTimeToClose", w._SkullWheel.WaitingTimeToClose}};
    return j;
}

}  // namespace

// The wheel list is written even when empty, because parseLevelData requires the field.
nlohmann::ordered_json toJson(const LevelData& level) {
    ojson j;
    j["IsWheelStacked"] = level.IsWheelStacked;
    ojson wheels = ojson::array();
    for (const WheelProprties& w : level._WheelProprties) wheels.push_back(wheelJson(w));
    j["_WheelProprties"] = wheels;
    return j;
}

// Speeds and times go through tidy() as in wheelJson. The stage list starts as an array for the
// same reason as the colours: an empty one must read back as a list.
nlohmann::ordered_json toJson(const InfinteModeData& endless) {
    ojson j;
    ojson stages = ojson::array();
    for (const InfinteModeproperties& s : endless._InfinteModeLevels)
        stages.push_back(ojson{{"WheelSpeed", tidy(s.WheelSpeed)},
                               {"RepeatingtimeToChangeDirection", tidy(s.RepeatingtimeToChangeDirection)},
                               {"StayIdleRangeTime", s.StayIdleRangeTime}});
    j["_InfinteModeLevels"] = stages;
    return j;
}

// dump() throws if a string in the records is not valid UTF-8.
std::string definitionText(const nlohmann::ordered_json& json) {
    return json.dump(2) + "\n";
}
