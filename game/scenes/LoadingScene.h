#pragma once
// "Loading": the first scene of a run. The game's name and icon over the
// background, a progress bar filling for two seconds, and the
// LoadingHandler, which brings up the request bridge and opens the main menu.
namespace pw {
class World;
}

void buildLoadingScene(pw::World& world);
