#pragma once
// What the player did this frame. The platform back end (SDL window,
// offscreen, headless script, the bot) feeds events in before the frame;
// game code reads them. Positions are pixels from the bottom-left corner.
// Only the primary pointer counts (multi-touch is off).

#include <glm/vec2.hpp>

#include <array>

namespace pw {

enum class Key { Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Back, Count };

class Input {
public:
    bool pointerPressed() const { return pressed_; }    // went down this frame
    bool pointerReleased() const { return released_; }  // went up this frame
    bool pointerHeld() const { return held_; }
    glm::vec2 pointerPosition() const { return position_; }
    bool keyPressed(Key k) const { return keys_[size_t(k)]; }
    bool multiTouchEnabled() const { return multiTouch_; }
    void setMultiTouchEnabled(bool on) { multiTouch_ = on; }
    glm::vec2 screenSize() const { return screen_; }

    // Fed by the platform:
    void press(glm::vec2 position) {
        pressed_ = held_ = true;
        position_ = position;
    }
    void move(glm::vec2 position) { position_ = position; }
    void release(glm::vec2 position) {
        released_ = true;
        held_ = false;
        position_ = position;
    }
    void key(Key k) { keys_[size_t(k)] = true; }
    void setScreenSize(glm::vec2 size) { screen_ = size; }
    /// Forgets this frame's presses and releases (the pointer stays held).
    void endFrame() {
        pressed_ = released_ = false;
        keys_.fill(false);
    }

private:
    bool pressed_ = false, released_ = false, held_ = false, multiTouch_ = true;
    glm::vec2 position_{0};
    glm::vec2 screen_{720, 1280};
    std::array<bool, size_t(Key::Count)> keys_{};
};

}  // namespace pw
