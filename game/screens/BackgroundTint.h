#pragma once
// The play background. The 3D scene draws over the camera's clear colour and
// every canvas draws over the 3D scene, so the background behind the wheel is
// the main camera's clear colour: this component keeps it at `Base` × its
// own colour. Being a Colorable, it is faded like any image (the level flow
// tints it while the auto-hit power-up runs and back to white after).
#include "engine/object/Colorable.h"
#include "engine/object/Component.h"

#include <glm/vec4.hpp>

class BackgroundTint : public pw::Behaviour<BackgroundTint>, public pw::Colorable {
  public:
    /// The background at the colour white.
    glm::vec4 Base{0.36f, 0.52f, 0.82f, 1};

    glm::vec4 color() const override { return colour_; }
    void setColor(glm::vec4 colour) override;

    void onEnable() override { apply(); }
    void lateUpdate() override { apply(); }
    /// The clear colour it gives the camera.
    glm::vec4 background() const { return Base * colour_; }
    /// Adds "color".
    void describe(nlohmann::json& out) const override;

  private:
    void apply() const;

    glm::vec4 colour_{1};
};
