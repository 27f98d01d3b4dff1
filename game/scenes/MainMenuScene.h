#pragma once
// "MainMenuScene": the main menu. A camera over the 3D preview of the
// selected wheel look (a normal and a skull preview, one shown), the
// MainMenuManager with its pop-up screens (settings, the shop, the gift and
// the no-network notice), and the main menu
// screen with its MainMenuHandler, balances, last level, collection marker
// and buttons.
namespace pw {
class World;
}

void buildMainMenuScene(pw::World& world);
