#pragma once
// "demo": a showcase of the engine in one small scene. A lit, textured disc
// turns about the up axis in the middle of the view; every 1.5 s (or at once
// when the "Throw" button is pressed) a pin is launched at it from the bottom
// of the screen, sticks where it lands and turns with the disc; each stick
// plays a sound and counts up the "Pins: N" text. Key 2 switches the button
// between interactable and not (its tint shows which).
//
// Objects: "Main Camera", "Sun", "Disc" (DemoSpinner; its painted "Face" and
// the pins stuck in it are its children), "Demo" (DemoThrower),
// the template "Pin" (DemoPin) and the UI under "Canvas": "Counter" and the
// button "Throw" with its "Label".

#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

inline constexpr const char* kDemoSceneName = "demo";
/// The disc's radius and a pin's length (tip to head), in scene units.
inline constexpr float kDemoDiscRadius = 1.8f;
inline constexpr float kDemoPinLength = 0.6f;

/// Turns its object about the world's up axis at a steady speed.
class DemoSpinner : public pw::Behaviour<DemoSpinner> {
  public:
    // Not a divisor of 360 ÷ 1.5 s: each timed pin lands 105° round from the
    // last, so 24 of them ring the disc before one comes back to a taken place.
    float degreesPerSecond = 70;

    void update() override;
};

class DemoThrower;

/// A thrown pin. On its first contact it loses its body and becomes a child
/// of the disc where it struck, so it turns with it.
class DemoPin : public pw::Behaviour<DemoPin> {
  public:
    pw::Handle<DemoThrower> thrower;
    bool stuck = false;

    void update() override;
    void onContact(const pw::Contact& contact) override;
    /// Adds "stuck".
    void describe(nlohmann::json& out) const override;
};

/// Launches the pins, keeps the count and drives the button.
class DemoThrower : public pw::Behaviour<DemoThrower> {
  public:
    pw::Handle<pw::GameObject> disc;
    pw::Handle<pw::GameObject> pinTemplate;
    pw::Handle<pw::ui::Text> counter;
    pw::Handle<pw::ui::Button> button;
    /// Where pins start (they fly along +z, at the disc's rim).
    glm::vec3 launchPoint{0, 0, -5};
    float launchSpeed = 11;
    float throwPeriod = 1.5f;
    /// The oldest pin leaves the disc when one more would pass this.
    int maxPinsOnDisc = 24;
    /// The clip played when a pin sticks (a file path).
    std::string hitClip;
    int pinsStuck = 0;

    void start() override;
    void update() override;
    /// Launches one pin now.
    void Throw();
    /// The button's press.
    void OnThrowPressed(pw::GameObject& pressed);
    /// The pins stuck in the disc, oldest first.
    std::vector<DemoPin*> pinsOnDisc() const;
    /// Called by a pin as it sticks.
    void PinStuck();
    /// Adds "pinsStuck".
    void describe(nlohmann::json& out) const override;
};

void buildDemoScene(pw::World& world);
