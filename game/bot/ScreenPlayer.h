#pragma once
// What the attract mode (`pinwheel --autoplay`) does on the screens between
// throws, as a player would: it taps the buttons where they are drawn. After
// a win it takes the reward ("Collect" for a painting part) and goes on with
// "NextLevel"; offered a revive it watches the video ("WatchVideo"); on the
// failed screen it presses "Retry". It waits on each screen a moment first,
// so that the screen has come in and can be seen.
#include "engine/object/World.h"

#include <glm/vec2.hpp>

#include <string>

class ScreenPlayer {
  public:
    /// `dwellSeconds`: how long a screen is shown before its button is tapped.
    ScreenPlayer(pw::World& world, float dwellSeconds) : world_(world), dwell_(dwellSeconds) {}

    /// Before a frame: taps (or lets go of) the button of the screen shown.
    /// True while a screen is up, when the throwing waits.
    bool beforeFrame();
    /// The level-complete screen was seen since the last call.
    bool takeLevelCleared();

  private:
    /// The button to tap on the screen shown, or nullptr.
    pw::GameObject* buttonToTap(std::string& screenName) const;

    pw::World& world_;
    float dwell_;
    std::string screen_;
    double shownAt_ = 0;
    bool releasing_ = false;
    glm::vec2 at_{0};
    bool cleared_ = false;
};
