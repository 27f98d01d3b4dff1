// The pinwheel program: plays the game, or runs one of its other modes.
// Settings and flags: engine/platform/Settings.cpp; the run itself:
// engine/platform/App.h.

#include "engine/platform/App.h"
#include "game/bot/AutoplayMode.h"
#include "game/core/DefinitionFiles.h"
#include "game/core/LevelCheck.h"
#include "game/meta/ContactSheet.h"
#include "game/scenes/Scenes.h"

#include <cstdio>

namespace {

// Checks every level and the endless definition; one line per problem.
int checkLevelsMode(pw::App& app) {
    const auto problems = checkLevels(app.settings().assetsDir);
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    if (problems.empty()) std::printf("all levels pass\n");
    return problems.empty() ? pw::kExitOk : pw::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    const pw::AppConfig game{registerGameScenes, kFirstScene};
    // Ways of running other than playing: one row each,
    //   {{"flag", "VALUE or empty", "help"}, [](pw::App& app) { ...; return pw::kExitOk; }},
    // a row without a function only declares a flag a mode reads.
    const std::vector<pw::AppMode> modes = {
        {{"check-levels", "", "check every level definition and the endless one, one line per problem"},
         checkLevelsMode, /*opensSavedGame=*/false},
        {{"contact-sheet", "PATH", "draw every pin and wheel look, labelled, into one PNG"},
         [](pw::App& app) {
             return ContactSheet::renderContactSheet(app.settings().assetsDir, app.settings().extra.at("contact-sheet"));
         }},
        {{"autoplay", "", "let the solver bot play (on screen, or with --headless and --level or --all-levels)"},
         autoplayMode},
        {{"level", "N", "with --autoplay: play level N from its first wheel, a fresh attempt after each failure"}, {}},
        {{"all-levels", "", "with --autoplay: play every level, one line each and the number cleared"}, {}},
        {{"from", "N", "with --all-levels: the first level to play (default 1)"}, {}},
        {{"to", "N", "with --all-levels: the last level to play (default 180)"}, {}},
        {{"endless", "", "with --autoplay: play endless mode until the first failure; prints the score and stage"}, {}},
        {{"runs", "N", "with --endless: play N runs under seeds --seed, --seed + 1, ... (default 1)"}, {}},
        {{"plot", "PATH", "with --endless: draw the runs' scores and stages into a PNG"}, {}},
        {{"attempts", "K", "with --autoplay: attempts per level before giving up (default 10)"}, {}},
    };
    return pw::runProgram(argc, argv, game, modes);
}
