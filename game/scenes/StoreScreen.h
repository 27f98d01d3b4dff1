#pragma once
// The shop pop-up of the main menu, built from the screen kit: the back
// button and the balances on top, the turning preview of the pressed look
// (placed over its slot by PreviewSlot), and a card with the two tabs
// ("PinsPageButton", "WheelspageButton"), the paged views of the items with
// their page dots, and the unlock row ("UnlockButtonForCoins",
// "UnlockButtonForDiamonds", "VideoButtonForCoins", "VideoButtonForDiamonds").
// Its StorePageHandler (game/meta) makes the item buttons when it shows.
namespace pw {
class World;
class GameObject;
}  // namespace pw

/// The shop, built inactive under `parent` (the main menu's canvas).
pw::GameObject& buildStoreScreen(pw::World& world, pw::GameObject& parent);
