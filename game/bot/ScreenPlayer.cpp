/*
 * Taps through the screens that interrupt play, one button for each. Every call to beforeFrame
 * first releases the previous press, then finds the showing screen and presses its button once the
 * screen has stood for dwell_ seconds.
 */
#include "game/bot/ScreenPlayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/play/GameManager.h"

namespace {

constexpr float kRetap = 1.f;

/// The active, pressable button named `name` at or under `root`.
pw::GameObject* activeButton(pw::GameObject& root, const std::string& name) {
    for (pw::ui::Button* b : root.getComponentsInChildren<pw::ui::Button>(false))
        if (b->gameObject().name() == name && b->interactable()) return &b->gameObject();
    return nullptr;
}

}  // namespace

pw::GameObject* ScreenPlayer::buttonToTap(std::string& screenName) const {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return nullptr;
    const GameManager::GameScreens& s = gm->_GameScreens;
    const struct {
        pw::GameObject* screen;
        const char* button;
    } order[] = {{s.Revive.get(), "WatchVideo"},
                 {s.Levelfailed.get(), "Retry"},
                 {s.LevelSuccess.get(), "NextLevel"},
                 {s.Reward.get(), "Collect"}};
    for (const auto& o : order) {
        if (!o.screen || !o.screen->activeInHierarchy()) continue;
        screenName = o.screen->name();
        // The first active screen decides: if its button is hidden or not interactable this is
        // null with screenName set, so the caller waits and later screens are not tried.
        return activeButton(*o.screen, o.button);
    }
    screenName.clear();
    return nullptr;
}

bool ScreenPlayer::beforeFrame() {
    pw::Input& input = world_.input();
    if (releasing_) {
        input.release(at_);
        releasing_ = false;
    }
    std::string shown;
    pw::GameObject* button = buttonToTap(shown);
    if (shown != screen_) {
        screen_ = shown;
        shownAt_ = world_.clock().time;
        // Set only when the screen changes, so one showing counts once, even after
        // takeLevelCleared has reset the flag.
        if (shown == "LevelSuccess") cleared_ = true;
    }
    if (shown.empty()) return false;
    // Again a while later should a tap not have moved the screen on.
    if (!button || world_.clock().time - shownAt_ < dwell_) return true;
    auto* rect = button->getComponent<pw::ui::RectTransform>();
    if (!rect) return true;
    at_ = rect->screenPosition();
    input.press(at_);
    releasing_ = true;
    // Lies ahead of the clock, so the wait is kRetap plus dwell_: pressed at 10 s with a dwell of
    // 0.5, again from 11.5 s.
    shownAt_ = world_.clock().time + kRetap;
    return true;
}

bool ScreenPlayer::takeLevelCleared() {
    const bool was = cleared_;
    cleared_ = false;
    return was;
}
