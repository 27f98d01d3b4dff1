#pragma once
// Draws a closed ellipse with its object's line drawer: the path circle of an
// obstacle ring. When it first runs it lays `segments` + 1 points in the
// object's own x-y plane, the first at 20 degrees and the last one turn later,
// at (sin a × xradius, cos a × yradius, 0).
#include "engine/object/World.h"
#include "engine/render/LineRenderer.h"

class CircularLineRenderer : public pw::Behaviour<CircularLineRenderer> {
  public:
    int segments = 64;
    float xradius = 1;
    float yradius = 1;
    pw::Handle<pw::LineRenderer> line;

    void start() override;
};
