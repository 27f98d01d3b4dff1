#pragma once
// "Colour shapes": with the setting on, every ring part, pin head, pin
// indicator and endless queue indicator that shows a palette colour also
// shows that colour's shape (Palette.h), for players who cannot tell the
// colours apart.
//
// A mark is a child object of the coloured object (its owner), made once
// with the template: a flat quad lying on a 3D owner, or a UI image beside
// an image. Whoever gives the owner a colour to match arms its mark
// (`arm`; PartLooks does for parts and pins); from then on the mark looks
// at the owner's colour and the setting every frame and shows the shape
// only while both call for it, so a part that takes a pin (and loses its
// colour) and the setting switched in the middle of play show at once. An
// unarmed mark stays hidden: a pin look whose own colour happens to be a
// palette colour tells nothing.
#include "engine/object/Component.h"
#include "engine/object/World.h"
#include "engine/render/Material.h"
#include "game/core/Palette.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>

class ColourMark : public pw::Behaviour<ColourMark> {
  public:
    /// When this object holds an active child (a coin or the power-up on a
    /// part), the mark sits `Aside` from its place, clear of it.
    pw::Handle<pw::GameObject> Avoid;
    glm::vec3 Aside{0};

    void lateUpdate() override;
    /// The shape shown now, if any.
    std::optional<MarkShape> shown() const { return shown_; }
    /// The owner now shows a colour to match.
    void arm() { armed_ = true; }

  private:
    void show(std::optional<MarkShape> shape, float alpha);

    std::optional<MarkShape> shown_;
    bool armed_ = false;
    bool started_ = false;
    bool aside_ = false;
    float alpha_ = 1;
};

namespace ColourMarks {

/// Whether "Colour shapes" is on ("ColourShapes" = 1; off on a fresh
/// install). Read from the store once a frame.
bool enabled();
/// Stores the setting; marks follow in the same frame.
void setEnabled(bool on);

/// Adds a mark lying flat on top of a 3D `owner` (facing up, the camera's
/// way), `size` units across, at `position` in the owner's frame.
pw::GameObject& addOnTop(pw::World& world, pw::GameObject& owner, glm::vec3 position, float size);
/// Adds a mark image beside a UI image `owner`, at `position` from its
/// centre, `size` canvas units across.
pw::GameObject& addBeside(pw::World& world, pw::GameObject& owner, glm::vec2 position, float size);

/// Arms the mark of `owner`, if it has one: its colour is one to match.
void arm(pw::GameObject& owner);

/// The material of a 3D mark: the shape's image, white at `alpha`.
std::shared_ptr<pw::Material> material(MarkShape shape, float alpha);

}  // namespace ColourMarks
