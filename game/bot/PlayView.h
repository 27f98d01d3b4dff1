#pragma once
// What the players read of the live play scene (Player.h): the wheel in
// play, where its parts are and which of them take the waiting pin, the pins
// stuck in it, the waiting pin's flight, and the obstacle rings turning
// around it. Both the solver and the human-like player aim from this view;
// what they make of the wheel's motion is their own.
#include "game/bot/BotModel.h"

#include "engine/object/World.h"

#include <glm/vec2.hpp>

#include <vector>

class ObstacleController;

/// A pin stuck in a wheel centred on `centre`, as the forecast sees it.
bot::StuckPin stuckPinView(const pw::Transform& pin, glm::vec3 centre);

class PlayView {
  public:
    explicit PlayView(pw::World& world) : world_(world) {}

    /// Forgets the scene's wheel, pins and rings.
    void sceneChanged();
    /// Fills `shot.parts`, `shot.pins` and `shot.flight` (at `speed` units
    /// per second, or the pin's own launch speed when 0) for the waiting pin.
    /// False while there is nothing to aim at: no waiting pin, no wheel in
    /// play, or a wheel still growing in. `anyTarget`: some part takes the pin.
    bool read(bot::Shot& shot, float speed, float contactBias, bool& anyTarget);
    /// The obstacle rings in the scene, looked up again now and then.
    const std::vector<pw::Handle<ObstacleController>>& rings();
    /// The waiting pin when a tap now would throw it: a level in play, no
    /// power-up throwing, the pin in place and not yet released. Else nullptr.
    pw::GameObject* pinToThrow() const;
    /// Where to tap to throw: low on the screen, well below the throw line,
    /// away from every control.
    glm::vec2 tapPoint() const;
    /// After each frame: notices a new wheel and when it set itself up.
    void afterFrame();
    /// Whether the wheel in play has set itself up, and the clock then.
    bool wheelSetUp(double& at) const {
        at = setUpTime_;
        return setUpSeen_;
    }

  private:
    pw::World& world_;

    // The wheel in play and when it was set up (its direction draws run from then).
    pw::ObjectId wheelId_{};
    bool setUpSeen_ = false;
    double setUpTime_ = 0;
    long wheelSeenAt_ = 0;

    std::vector<pw::Handle<ObstacleController>> rings_;
    long ringsFoundAt_ = -1000;

    // What the waiting pin may land in, worked out when it appears.
    pw::ObjectId judgedPin_{};
    std::vector<bool> partPresent_, partTakesPin_;
    bool anyTarget_ = false;
    std::vector<pw::Handle<pw::GameObject>> stuckPins_;
};
