#pragma once
// A picture behind everything a camera sees: a quad far down the view of the
// camera it is a child of, sized to fill that view whatever the screen's
// shape and the camera's field of view (fitted again when either changes).
// The play scenes show the game's gradient behind the wheel this way: the
// canvases draw over the 3D scene, so a background image cannot be one of
// their images.
#include "engine/object/World.h"

#include <glm/vec2.hpp>

#include <string>

class CameraBackdrop : public pw::Behaviour<CameraBackdrop> {
  public:
    /// How far in front of the camera it stands (inside the far clip).
    float Distance = 150;

    void onEnable() override { fit(); }
    void lateUpdate() override { fit(); }

  private:
    void fit();

    glm::vec2 fittedFor_{-1};  // the aspect and the field of view it was fitted for
};

/// Puts a backdrop showing the texture at `texturePath` (unlit, a backdrop
/// material: drawn first, each pixel once) behind what `camera` sees, and
/// returns it.
pw::GameObject& addCameraBackdrop(pw::World& world, pw::GameObject& camera, const std::string& texturePath);
