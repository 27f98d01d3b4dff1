#pragma once
// A gradient behind everything a camera sees: a quad far down the view of the
// camera it is a child of, sized to fill that view whatever the screen's
// shape and the camera's field of view (fitted again when either changes).
// The play scenes show the game's gradient behind the wheel this way: the
// canvases draw over the 3D scene, so a background image cannot be one of
// their images. The gradient is worked out at the quad's corners rather than
// read from the "UI/Background" picture: it is the same picture, and the
// software driver fills the screen with it several times faster.
#include "engine/object/World.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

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

/// Puts a backdrop running from `top` at the top of the view to `bottom` at
/// its bottom (unlit, a backdrop material: drawn first, each pixel once)
/// behind what `camera` sees, and returns it.
pw::GameObject& addCameraBackdrop(pw::World& world, pw::GameObject& camera, glm::vec4 top, glm::vec4 bottom);
