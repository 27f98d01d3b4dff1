#pragma once
// The pop-up screens of the main menu, built from the screen kit
// (game/screens/ScreenKit.h): settings, the notices (no network, still to
// come) and the exit prompt. Each is built inactive under `parent` (a
// canvas), dims what lies behind it and pops its card in when shown.
#include "engine/ui/Text.h"

namespace pw {
class World;
class GameObject;
}  // namespace pw

/// The settings pop-up with its SettingsHandler: "SoundOn"/"SoundOff",
/// "VibrationOn"/"VibrationOff" and "Back".
pw::GameObject& buildSettingsScreen(pw::World& world, pw::GameObject& parent);

struct NoticeParts {
    pw::GameObject* screen = nullptr;
    pw::GameObject* card = nullptr;
    pw::ui::Text* title = nullptr;
    pw::ui::Text* message = nullptr;
};
/// A notice with a title, a line of text and "Close" (NoticeScreen).
NoticeParts buildNoticeScreen(pw::World& world, pw::GameObject& parent, const std::string& name,
                              const std::string& title, const std::string& message, const std::string& icon);

/// The daily gift pop-up with its GiftCollectionScreen: the balances, the
/// gift's message and the holder the coin pictures burst from.
pw::GameObject& buildGiftScreen(pw::World& world, pw::GameObject& parent);

/// Shows the exit prompt ("Quit?" with "Yes" and "No") over the current
/// scene, building it on first use there.
void showQuitPrompt(pw::World& world);
