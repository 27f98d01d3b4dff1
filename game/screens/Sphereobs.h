#pragma once
// Sphereobs: a ball obstacle's trail. When it first runs it dresses the trail
// in one of the ball pictures, chosen at random, and shows the trail 0.3 s
// later.
#include "engine/object/World.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

class Sphereobs : public pw::Behaviour<Sphereobs> {
  public:
    /// The trail, inactive at first, drawn by a mesh renderer.
    pw::Handle<pw::GameObject> TrailRenderer;
    std::vector<std::shared_ptr<pw::Texture>> _BallTex;

    void start() override;
    void Enableobj();
};
