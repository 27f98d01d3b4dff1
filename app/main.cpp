// The pinwheel program: plays the game, or runs one of its other modes.
// Settings and flags: engine/platform/Settings.cpp; the run itself:
// engine/platform/App.h.

#include "engine/platform/App.h"
#include "game/scenes/Scenes.h"

int main(int argc, char** argv) {
    const pw::AppConfig game{registerGameScenes, kFirstScene};
    // Ways of running other than playing: one row each,
    //   {{"flag", "VALUE or empty", "help"}, [](pw::App& app) { ...; return pw::kExitOk; }},
    // a row without a function only declares a flag a mode reads.
    const std::vector<pw::AppMode> modes = {};
    return pw::runProgram(argc, argv, game, modes);
}
