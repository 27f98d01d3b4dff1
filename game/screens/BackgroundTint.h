#pragma once
// The play background. The 3D scene draws over the camera's clear colour and
// every canvas draws over the 3D scene, so the background behind the wheel is
// the main camera's backdrop (CameraBackdrop): the game's gradient
// "UI/Background". This component tints it by its own colour, and keeps the
// camera's clear colour at the gradient's middle for anything the backdrop
// does not cover. Being a Colorable, it is faded like any image (the level
// flow tints it while the auto-hit power-up runs and back to white after).
#include "engine/object/Colorable.h"
#include "engine/object/Component.h"

#include <glm/vec4.hpp>

class BackgroundTint : public pw::Behaviour<BackgroundTint>, public pw::Colorable {
  public:
    glm::vec4 color() const override { return colour_; }
    void setColor(glm::vec4 colour) override;

    void onEnable() override { apply(); }
    void lateUpdate() override { apply(); }
    /// The colour the background shows `up` of the way from the screen's
    /// bottom (0) to its top (1).
    glm::vec4 background(float up) const;
    /// Adds "color".
    void describe(nlohmann::json& out) const override;

  private:
    void apply() const;

    glm::vec4 colour_{1};
};
