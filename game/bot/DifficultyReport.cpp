/*
 * Turns measured level results into a one-line summary for people and into a text table that can
 * be read back. Writing and parsing share one header string and one column order, so a changed
 * column has to change in the header, in reportText and in parseReport together. Parsing stops at
 * the first bad line and returns nothing rather than a partial list.
 */
#include "game/bot/DifficultyReport.h"

#include "engine/platform/base/Settings.h"
#include "engine/platform/base/DataFile.h"

#include <fmt/format.h>

#include <cstdio>
#include <sstream>

namespace {

// parseReport compares this with the whole first line, so a renamed column makes files written
// earlier unreadable.
constexpr const char* kHeader = "level attempts cleared revived hearts-lost gave-up hung lost-pins seconds";

}  // namespace

// Divides the settings down to the player's units: a reaction of 250 becomes 0.25 and a hurry
// chance of 15 becomes 0.15.
HumanTiming humanTiming(const pw::Settings& s) {
    HumanTiming t;
    t.reactionMedian = float(s.humanReactionMs) / 1000.f;
    t.reactionSpread = float(s.humanReactionSpreadMs) / 1000.f;
    t.timingError = float(s.humanTimingErrorMs) / 1000.f;
    t.hurryChance = float(s.humanHurryPercent) / 100.f;
    return t;
}

std::string reportLine(const LevelReport& r) {
    // The percentage leaves out clears that needed the revive, but the hearts average counts them:
    // 17 cleared and 1 revived of 20, with 9 hearts lost, give 85 % and 9 / 18 = 0.5.
    std::string line = fmt::format("level {}: cleared {}/{} ({:.0f} %), {:.1f} hearts lost per clear, {} only with the revive",
                                   r.level, r.cleared, r.attempts, 100.f * r.clearRate(), r.heartsLostPerClear(),
                                   r.clearedRevived);
    if (r.gaveUp) line += fmt::format(", {} given up after waiting", r.gaveUp);
    if (r.hung) line += fmt::format(", {} HUNG", r.hung);
    if (r.lostPins) line += fmt::format(", {} pins hung in flight", r.lostPins);
    return line;
}

std::string reportText(const std::vector<LevelReport>& reports) {
    std::string out = std::string(kHeader) + "\n";
    for (const LevelReport& r : reports)
        out += fmt::format("{} {} {} {} {} {} {} {} {:.1f}\n", r.level, r.attempts, r.cleared, r.clearedRevived,
                           r.heartsLostInClears, r.gaveUp, r.hung, r.lostPins, r.seconds);
    return out;
}

bool writeReport(const std::vector<LevelReport>& reports, const std::string& path) {
    std::string problem;
    if (pw::replaceDataFile(path, reportText(reports), &problem)) return true;
    std::fprintf(stderr, "pinwheel: cannot write the report %s: %s\n", path.c_str(), problem.c_str());
    return false;
}

std::optional<std::vector<LevelReport>> parseReport(const std::string& text, std::string& problem) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        problem = fmt::format("line 1: expected the header \"{}\"", kHeader);
        return std::nullopt;
    }
    std::vector<LevelReport> out;
    for (int number = 2; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        LevelReport r;
        std::string rest;
        // Reading `rest` succeeds only when a tenth field follows, which rejects the line;
        // trailing spaces pass.
        if (!(fields >> r.level >> r.attempts >> r.cleared >> r.clearedRevived >> r.heartsLostInClears >>
              r.gaveUp >> r.hung >> r.lostPins >> r.seconds) ||
            (fields >> rest)) {
            problem = fmt::format("line {}: expected nine numbers, found \"{}\"", number, line);
            return std::nullopt;
        }
        // The two kinds of clear exclude each other, so 17 cleared and 4 revived of 20 attempts is
        // refused.
        if (r.level < 1 || r.attempts < 0 || r.cleared < 0 || r.clearedRevived < 0 ||
            r.cleared + r.clearedRevived > r.attempts || r.heartsLostInClears < 0 || r.gaveUp < 0 || r.hung < 0 ||
            r.lostPins < 0 || r.seconds < 0) {
            problem = fmt::format("line {}: the numbers do not add up: \"{}\"", number, line);
            return std::nullopt;
        }
        out.push_back(r);
    }
    return out;
}

std::optional<std::vector<LevelReport>> readReport(const std::string& path, std::string& problem) {
    const std::optional<std::string> text = pw::readDataFile(path, &problem);
    if (!text) {
        // Gives the read error a subject; problems from parseReport already begin with their line.
        problem = "it " + problem;
        return std::nullopt;
    }
    return parseReport(*text, problem);
}
