#pragma once
// A button. A press is a pointer that goes down on the button and comes up
// on it again (anything drawn on the button — its images, its labels —
// counts as the button); the press is sent on release. A press that turns
// into a drag of a paged view or that ends outside the button is dropped.
//
// The press reaches, in this order: every target set with addTarget (a
// member function of a component taking the pressed object, typically a
// screen's OnSelectedEvent), then onPress. Targets are held through Handles,
// so a copy of a template calls the copy of a component inside the copied
// tree and the same component outside it; onPress is a plain function and is
// copied as it is.
//
// Look: the target graphic (the Image on the button's object unless set) is
// tinted normalColor, pressedColor while held, and disabledColor while not
// interactable (grey 0.78 at half alpha), over its own colour.

#include "engine/object/RunState.h"
#include "engine/ui/Element.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

#include <functional>
#include <vector>

namespace pw::ui {

/// A screen component that takes its buttons' presses.
class ButtonHandler {
  public:
    virtual ~ButtonHandler() = default;
    virtual void OnSelectedEvent(GameObject& pressed) = 0;
};

/// Held down by the pointer; a copy starts released.
struct ButtonState {
  protected:
    bool held_ = false;
};

class Button : public Behaviour<Button, Element>, private RunState<ButtonState> {
  public:
    ElementKind elementKind() const override { return ElementKind::Button; }
    Handle<Graphic> targetGraphic;
    glm::vec4 normalColor{1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::function<void(GameObject& pressed)> onPress;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);

    /// Sends presses to `method` of `target`.
    template <class T>
    void addTarget(T& target, void (T::*method)(GameObject&)) {
        targets_.emplace_back(target, method);
    }
    /// Sends presses to a ButtonHandler component's OnSelectedEvent.
    template <class T>
    requires std::is_base_of_v<ButtonHandler, T> && std::is_base_of_v<Component, T>
    void addTarget(T& handler) {
        targets_.emplace_back(handler, static_cast<void (T::*)(GameObject&)>(&T::OnSelectedEvent));
    }
    void clearTargets() { targets_.clear(); }
    size_t targetCount() const { return targets_.size(); }

    /// Sends a press now, as a real one would, when the button is active,
    /// enabled and interactable. Returns whether it was sent.
    bool press();

    /// Held down by the pointer (drawn pressed).
    bool held() const { return held_; }
    void setHeld(bool held);
    /// The graphic that shows the button's state.
    Graphic* graphic() const;
    void refreshTint();

    void onEnable() override;
    void onDisable() override;
    /// Adds "interactable".
    void describe(nlohmann::json& out) const override;

  private:
    std::vector<MemberCall<GameObject&>> targets_;
    bool interactable_ = true;
};

}  // namespace pw::ui
