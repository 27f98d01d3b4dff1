#pragma once
// What each pin head and tail looks like, shared by the 2D images and the
// meshes so that a pin's button and its 3D model agree.

#include "game/meta/assetgen/Pixmap.h"

#include <set>

namespace art {

enum class HeadShape {
    // Flat, one-sided heads (ids 1 to 11).
    Disc,
    Star,
    Heart,
    Rhombus,
    Hexagon,
    Flower,
    Triangle,
    Square,
    Cross,
    Crescent,
    Star6,
    // Solid heads (ids 12 and up).
    Sphere,
    Cube,
    Octahedron,
    Cone,
    Cylinder,
    Torus,
    Capsule,
    Pyramid,
};

HeadShape headShape(int headId);
bool isFlatHead(int headId);
Col headColour(int headId);
/// Solids from 20 up wear a white band.
bool headBanded(int headId);

enum class TailStyle { Plain, Thick, Banded, Tapered, Finned, Spiral, Beaded, Double, Fletched };
TailStyle tailStyle(int tailId);

/// The tails, and the heads, that the pin looks are made of: the ones drawn.
std::set<int> usedTailIds();
std::set<int> usedHeadIds();

}  // namespace art
