#pragma once
// The obstacle creator template of the play scene and the templates it
// spawns: four obstacle kinds and the path circle.
//
// The creator stands on the wheel's centre, upright, scaled by
// kObstacleCreatorScale: rings are laid out in the creator's own units (path
// circles of radius 2.5 and 3.1, outer kind-3 bodies at 3.2) and the scale
// fits them between the wheel's rim (radius 1) and the tip of the waiting pin
// at the launch point (2.85 from the centre), the outer ring's 1.8-times orbs
// included. Every obstacle template is a root at the ring's centre whose
// children are the bodies, on its -x axis, each with a collider tagged
// "RingPartObstacle".
//
//   kind 1  block   one square block on the inner path (outer: 1.25× → outer path)
//   kind 2  orb     one round post on the inner path (outer: 1.8×, a big post far out)
//   kind 3  twin    two small cubes side by side (outer: moved to 3.2)
//   kind 4  spoke   a long radial bar across both paths (outer: unchanged)
#include "engine/object/World.h"

inline constexpr float kObstacleCreatorScale = 0.6f;

/// Builds the creator template (tag and name "ObstaclesCreator") with its
/// obstacle and path templates; put the result in GameManager._obstacleCreator.
pw::GameObject& buildObstacleCreatorTemplate(pw::World& world);
