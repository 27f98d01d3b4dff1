#pragma once
// The 3D previews of the looks in the main menu scene: a turning wheel in
// the selected wheel look (dressed by the shared wheel materials, the skull
// ones for a skull preview) and a turning pin whose first child carries the
// PinMeshHandler the shop dresses. Each is built inactive at the origin.
#include <string>

namespace pw {
class World;
class GameObject;
}  // namespace pw

/// A wheel of twelve parts round its centre, about 2 units across, turning.
pw::GameObject& buildWheelPreview(pw::World& world, const std::string& name, bool skull);

/// A pin standing upright, turning about its length (about 0.7 units long).
pw::GameObject& buildPinPreview(pw::World& world, const std::string& name);
