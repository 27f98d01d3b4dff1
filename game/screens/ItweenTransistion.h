#pragma once
// ItweenTransistion: the slide or grow of one screen element. Showing the
// element plays its opening (a move from where it rests to `Destination`, or
// a grow to full scale); setting `_CanTransistionsHappen` plays the closing
// (back to where it rested, or a shrink to nothing) in the next frame.
// Closing never hides the element: the screen switch that follows does.
//
// A screen closes every element under it with Transitions(screen) and
// switches 0.25 s later; GameManager and MainMenuManager both use it.
#include "engine/object/World.h"

#include <glm/vec3.hpp>

class ItweenTransistion : public pw::Behaviour<ItweenTransistion> {
  public:
    /// Local position the closing move returns to; reset to the resting place each time the element is shown.
    glm::vec3 Source{0};
    /// Local position the opening move goes to.
    glm::vec3 Destination{0};
    /// Seconds before the opening move and before the closing move.
    float StartDelay = 0;
    /// Seconds each move takes.
    float TransitionTime = 0.5f;
    /// Curves of the opening and closing moves, by number (21 is linear).
    int easeTypein = 21;
    int easeTypeOut = 21;
    /// Grow and shrink the scale instead of moving.
    bool IsScaledAnim = false;
    /// Closing requested; consumed in the next frame.
    bool _CanTransistionsHappen = false;

    void awake() override;
    void onEnable() override;
    void update() override;

    /// The opening animation; runs each time the element is shown.
    void MoveToDestination();
    /// Where the element rested when it was created.
    glm::vec3 startPos() const { return StartPos; }

  private:
    void MoveObject();
    void CloseObject();

    glm::vec3 StartPos{0};
};

/// Closes a screen: requests the closing of every ItweenTransistion on
/// `screen` and its active descendants. Inactive elements are left alone.
void Transitions(pw::GameObject& screen);

/// Seconds between a button press that changes the screen and the change:
/// the closing animation plays meanwhile.
inline constexpr float kScreenChangeDelay = 0.25f;

/// The one way a button changes screens: close `screen` and call
/// `followUp` of `handler` kScreenChangeDelay seconds later (which hides one
/// screen and shows another, or loads a scene). A second press meanwhile
/// schedules a second follow-up.
template <class T>
void closeScreenThen(T& handler, pw::GameObject& screen, void (T::*followUp)()) {
    Transitions(screen);
    handler.invoke(followUp, kScreenChangeDelay);
}
