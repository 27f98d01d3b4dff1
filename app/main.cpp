// The pinwheel program: plays the game, or runs one of its other modes.
// Settings and flags: engine/platform/Settings.cpp; the run itself:
// engine/platform/App.h.

#include "engine/platform/App.h"
#include "game/core/DefinitionFiles.h"
#include "game/core/LevelCheck.h"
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
         checkLevelsMode},
    };
    return pw::runProgram(argc, argv, game, modes);
}
