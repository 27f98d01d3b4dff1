#pragma once
// "Sample": a small scene that stands in while the game's own scenes are
// built, and that the automation tests drive. A root "Sample" turns about z
// and counts its frames; its child "Label" carries a text.

#include "engine/object/World.h"

#include <string>

/// Turns its object about z at a steady speed and counts the frames it ran.
class SampleSpinner : public pw::Behaviour<SampleSpinner> {
  public:
    float degreesPerSecond = 90;
    long frames = 0;

    void update() override;
    void describe(nlohmann::json& out) const override;
};

/// A stand-in for a text control: it only holds its text.
class SampleLabel : public pw::Behaviour<SampleLabel> {
  public:
    std::string text;

    void describe(nlohmann::json& out) const override;
};

void buildSampleScene(pw::World& world);
