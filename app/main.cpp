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
    const pw::AppConfig game{registerGameScenes, kFirstScene, kWindowIcon};
    // Ways of running other than playing: one row each,
    //   AppMode::mode({"flag", "VALUE or empty", "help"}, [](pw::App& app) { ...; return pw::kExitOk; }),
    // with an optional check of its flags before anything is opened; a flag
    // that only goes with a mode is an AppMode::optionOf("mode", {...}) row.
    using pw::AppMode;
    const std::vector<AppMode> modes = {
        AppMode::mode({"check-levels", "", "check every level definition and the endless one, one line per problem"},
                      checkLevelsMode, {}, /*opensSavedGame=*/false),
        AppMode::mode({"contact-sheet", "PATH", "draw every pin and wheel look, labelled, into one PNG"},
                      [](pw::App& app) {
                          return ContactSheet::renderContactSheet(app.settings().assetsDir,
                                                                  app.settings().extra.at("contact-sheet"));
                      }),
        AppMode::mode({"autoplay", "PLAYER", "let the solver bot play (on screen, or with --headless and --level or --all-levels); --autoplay=human: the human-like player", true},
                      autoplayMode, autoplayCheck),
        AppMode::optionOf("autoplay", {"level", "N", "with --autoplay: play level N from its first wheel, a fresh attempt after each failure"}),
        AppMode::optionOf("autoplay", {"all-levels", "", "with --autoplay: play every level, one line each and the number cleared"}),
        AppMode::optionOf("all-levels", {"from", "N", "with --all-levels: the first level to play (default 1)"}),
        AppMode::optionOf("all-levels", {"to", "N", "with --all-levels: the last level to play (default 180)"}),
        AppMode::optionOf("autoplay", {"endless", "", "with --autoplay: play endless mode until the first failure; prints the score and stage"}),
        AppMode::optionOf("endless", {"runs", "N", "with --endless: play N runs under seeds --seed, --seed + 1, ... (default 1)"}),
        AppMode::optionOf("endless", {"plot", "PATH", "with --endless: draw the runs' scores and stages into a PNG"}),
        AppMode::optionOf("autoplay", {"attempts", "K", "with --autoplay: attempts per level before giving up (default 10)"}),
        AppMode::optionOf("autoplay", {"failed-replays", "DIR", "with --autoplay: write each failed attempt to DIR as a replay"}),
        AppMode::optionOf("autoplay", {"report", "PATH", "with --level or --all-levels: play exactly --attempts attempts of each level and write the difficulty report (clear rate, hearts lost, revives) to PATH"}),
    };
    return pw::runProgram(argc, argv, game, modes);
}
