/*
 * Turns definition data that breaks a limit into text lines of the form "file: field: problem".
 * checkLevels loads one definition at a time; a file that fails to load contributes its load
 * errors, and one that loads is passed to checkLevel or checkEndless. Those two create a Lines
 * object over their own result vector, and the helpers append to it while building up the field
 * path. Finding a problem seldom ends the work, so one run can list several problems of the same
 * wheel.
 */
#include "game/core/LevelCheck.h"

#include "game/core/DefinitionFiles.h"
#include "game/core/RangeString.h"
#include "game/core/WheelTemplates.h"

#include <fmt/format.h>

namespace {

// Keeps references only, so the file name and the vector must outlive it; callers declare the
// vector first.
class Lines {
  public:
    Lines(const std::string& file, std::vector<std::string>& out) : file_(file), out_(out) {}
    template <class... Args>
    void add(const std::string& field, fmt::format_string<Args...> f, Args&&... args) {
        // The message is formatted first and then passed as an argument, so braces inside quoted
        // definition text are not taken as placeholders.
        out_.push_back(fmt::format("{}: {}: {}", file_, field, fmt::format(f, std::forward<Args>(args)...)));
    }

  private:
    const std::string& file_;
    std::vector<std::string>& out_;
};

// One look stands for its whole family, so the text gives the family's range and not the single
// number tried.
std::string lookName(int look) {
    return look >= kFirstSkullLook ? "skull looks (17 to 24)" : "looks 1 to 16";
}

/// The same bounds the loader holds definitions to (for records made in code).
void checkCount(Lines& lines, const std::string& field, size_t count, int limit) {
    // A count equal to the limit passes. The cast keeps the comparison unsigned, so the limit must
    // not be negative.
    if (count > size_t(limit)) lines.add(field, "is {}, more than the {} the game allows", count, limit);
}
// Fields stored as int need this overload: converted to size_t, -1 would become a huge count.
// Negative values pass here, which is why checkWheel tests PrePinsCount for them separately.
void checkCount(Lines& lines, const std::string& field, int count, int limit) {
    if (count > limit) lines.add(field, "is {}, more than the {} the game allows", count, limit);
}

/// A range string read by the obstacles: at least one number, a two-value
/// range lower first, and, when it is a repeat period, above 0.
void checkRange(Lines& lines, const std::string& field, const std::string& text, bool isPeriod) {
    // The minus sign is the separator, so no negative number comes out: "-3" reads as 3.
    const RangeParse parsed = parseRangeString(text, '-');
    // Only the first bad piece is quoted, and the later tests are skipped because the list of
    // values would be incomplete.
    if (!parsed.ok()) {
        lines.add(field, "\"{}\" holds \"{}\", which is not a number", text, parsed.badPieces.front());
        return;
    }
    // Reached by empty text and by text made only of separators, such as "-", since empty pieces
    // are dropped.
    if (parsed.values.empty()) {
        lines.add(field, "\"{}\" holds no number; write \"0\" for off", text);
        return;
    }
    if (parsed.values.size() >= 2 && parsed.values[0] > parsed.values[1])
        lines.add(field, "\"{}\" lists the upper value first", text);
    if (isPeriod) {
        // A reversed range is reported above but still gets here, so the lower value has to be
        // looked for: "3-0" gives 0 and earns both lines.
        const float lowest =
            parsed.values.size() >= 2 ? std::min(parsed.values[0], parsed.values[1]) : parsed.values[0];
        if (lowest <= 0) lines.add(field, "\"{}\" is a repeat period and must stay above 0", text);
    }
}

void checkRing(Lines& lines, const std::string& path, const ObstacleRing& ring) {
    checkCount(lines, path + "._totalNumberofObs", ring._totalNumberofObs, DefinitionLimits::kObstaclesPerRing);
    // Ids count from 1, so an id equal to the template count is still valid.
    if (ring.Obstacleid > kObstacleTemplateCount)
        lines.add(path + ".Obstacleid", "is {}, but there are only {} obstacle templates", ring.Obstacleid,
                  kObstacleTemplateCount);
    // An id of 0 or less means no obstacle is chosen, and the two repeat periods may then be 0.
    // Their text must still parse.
    const bool active = ring.Obstacleid > 0;
    checkRange(lines, path + ".RepeatingTimeToChangeDirection", ring.RepeatingTimeToChangeDirection, active);
    checkRange(lines, path + ".ObstacleSpeedRange", ring.ObstacleSpeedRange, false);
    checkRange(lines, path + ".WaitingTime", ring.WaitingTime, false);
    checkRange(lines, path + ".RepeatingIntervalsForWaitTime", ring.RepeatingIntervalsForWaitTime, active);
}

void checkWheel(Lines& lines, const std::string& path, const WheelProprties& w) {
    checkCount(lines, path + ".Colours", w.Colours.size(), DefinitionLimits::kColours);
    checkCount(lines, path + ".PinHitCount", w.PinHitCount, DefinitionLimits::kPinHitCount);
    checkCount(lines, path + ".PrePinsCount", w.PrePinsCount, DefinitionLimits::kPrePins);
    const int kind = w.CurrentWheelId;
    // Without a valid kind no template can be chosen, so the template checks are skipped; the
    // checks after this block still run.
    if (kind < 1) {
        lines.add(path + ".CurrentWheelId", "is {}, but wheel kinds start at 1", kind);
    } else {
        // The look is the player's choice: the wheel must work with every family.
        std::vector<std::string> seen;
        // Several looks can lead to the same finding. The pre-pin text names no look, for example,
        // so two families whose templates have equal part counts would otherwise print it twice.
        auto once = [&](const std::string& field, const std::string& text) {
            const std::string key = field + text;
            for (const std::string& s : seen)
                if (s == key) return;
            seen.push_back(key);
            lines.add(field, "{}", text);
        };
        for (int look : kLookFamilies) {
            // The template depends on kind, colouring and look together, so one wheel can pass
            // with one family and fail with another.
            const int entry = chooseWheelTemplate(kind, w.isColoured(), look);
            const std::optional<WheelTemplate> t = wheelTemplate(entry);
            if (!t) {
                once(path + ".CurrentWheelId",
                     fmt::format("kind {} takes wheel template {} with {}, and there are only {}", kind,
                                 entry, lookName(look), kWheelTemplates.size()));
                // There is no template to read from here on, but the remaining families are still
                // tried.
                continue;
            }
            if (w.isColoured() && !t->coloured)
                once(path + ".Colours",
                     fmt::format(
                         "a coloured wheel of kind {} takes wheel template {} with {}, which has no numbered "
                         "part groups (coloured wheels use kinds 1 to 3)",
                         kind, entry, lookName(look)));
            const int freeParts = partsFreeOfPickups(t->partCount);
            // Filling every free part is allowed: with 5 free parts, 5 pre-placed pins pass and 6
            // are reported.
            if (w.PrePinsCount > freeParts)
                once(path + ".PrePinsCount",
                     fmt::format(
                         "is {}, but a wheel of {} parts has only {} parts free of coins and the power-up",
                         w.PrePinsCount, t->partCount, freeParts));
        }
    }

    const std::string& idle = w.StayIdleRangeTime;
    // Only the exact text "0" or an empty string means off. "0-0" goes on to the tests below and
    // is reported as a period that is not above 0.
    if (idle != "0" && !idle.empty()) {
        const RangeParse parsed = parseRangeString(idle, '-');
        // The order of this chain matters: the size test comes before values[0] and values[1] are
        // read, and the order test before the last one, which can then look at the lower value
        // alone. At most one line is added, so "4-0" is reported only as reversed.
        if (!parsed.ok())
            lines.add(path + ".StayIdleRangeTime", "\"{}\" holds \"{}\", which is not a number", idle,
                      parsed.badPieces.front());
        else if (parsed.values.size() != 2)
            lines.add(path + ".StayIdleRangeTime", "\"{}\" must be \"0\", empty, or two values a-b", idle);
        else if (parsed.values[0] > parsed.values[1])
            lines.add(path + ".StayIdleRangeTime", "\"{}\" lists the upper value first", idle);
        else if (parsed.values[0] <= 0)
            lines.add(path + ".StayIdleRangeTime", "\"{}\" is a repeat period and must stay above 0", idle);
    }

    if (w.PrePinsCount < 0)
        lines.add(path + ".PrePinsCount", "is {}, a count cannot be negative", w.PrePinsCount);
    // A pre-placed pin leaves its part's colour among the colours a waiting
    // pin is given, so a pin could come up with no free part to take it.
    if (w.isColoured() && w.PrePinsCount > 0)
        lines.add(path + ".PrePinsCount",
                  "is {} on a coloured wheel; a pre-placed pin's colour can still be dealt to a waiting pin "
                  "with no "
                  "free part of that colour left",
                  w.PrePinsCount);

    checkRing(lines, path + "._InnerObstacles", w._InnerObstacles);
    checkRing(lines, path + "._OuterObstacles", w._OuterObstacles);
    // These two are not checked as periods, so 0 is accepted.
    checkRange(lines, path + "._SkullWheel.RandomTimeInterval", w._SkullWheel.RandomTimeInterval, false);
    checkRange(lines, path + "._SkullWheel.WaitingTimeToClose", w._SkullWheel.WaitingTimeToClose, false);
}

}  // namespace

std::vector<std::string> checkLevel(const LevelData& level, const std::string& file) {
    std::vector<std::string> out;
    Lines lines(file, out);
    // The loop below does nothing for an empty list, so without this line such a level would pass
    // unnoticed.
    if (level._WheelProprties.empty())
        lines.add("_WheelProprties", "is empty; a level needs at least one wheel");
    checkCount(lines, "_WheelProprties", level._WheelProprties.size(), DefinitionLimits::kWheelsPerLevel);
    // Paths count wheels from 0, so the first wheel is "_WheelProprties[0]". Wheels beyond the
    // allowed number are checked too.
    for (size_t i = 0; i < level._WheelProprties.size(); ++i)
        checkWheel(lines, fmt::format("_WheelProprties[{}]", i), level._WheelProprties[i]);
    return out;
}

std::vector<std::string> checkEndless(const InfinteModeData& endless, const std::string& file) {
    std::vector<std::string> out;
    Lines lines(file, out);
    // Stages are numbered from 0: if the count were 10, the last stage reached would be 9 and a
    // list of 9 entries would be reported.
    if (int(endless._InfinteModeLevels.size()) < kEndlessStageCount)
        lines.add("_InfinteModeLevels", "holds {} stages, but the score reaches stage {}",
                  endless._InfinteModeLevels.size(), kEndlessStageCount - 1);
    checkCount(lines, "_InfinteModeLevels", endless._InfinteModeLevels.size(), DefinitionLimits::kEndlessStages);
    return out;
}

std::vector<std::string> checkLevels(const std::string& assetsRoot, int levelCount) {
    std::vector<std::string> out;
    // Level numbers start at 1 and include levelCount. With 0 the loop is skipped and just the
    // endless definition is checked.
    for (int n = 1; n <= levelCount; ++n) {
        const std::string file = definitionFile(assetsRoot, levelAssetPath(n));
        const Loaded<LevelData> loaded = loadLevelData(file);
        // A definition that did not load is not passed to checkLevel, which would report limits on
        // incomplete data.
        if (!loaded.ok()) {
            for (const DefinitionError& e : loaded.errors) out.push_back(e.message());
            continue;
        }
        for (std::string& line : checkLevel(loaded.value, file)) out.push_back(std::move(line));
    }
    const std::string file = definitionFile(assetsRoot, kEndlessAssetPath);
    const Loaded<InfinteModeData> endless = loadInfinteModeData(file);
    if (!endless.ok()) {
        for (const DefinitionError& e : endless.errors) out.push_back(e.message());
    } else {
        for (std::string& line : checkEndless(endless.value, file)) out.push_back(std::move(line));
    }
    return out;
}
