#pragma once
// Where a counter's icon on the play screen lies in the scene. Collected
// coins and the treasure box's diamond fly to the icons "CoinIcon" and
// "DiamondIcon", which are user-interface elements: the point they fly to is
// the one under the icon's centre, as far in front of the camera as the
// flying object itself, so the flight stays in one plane facing the camera.
// Also what the two flights share: the stepping rule and the counting on
// arrival.
#include "engine/object/World.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string_view>

namespace pw {
class Camera;
}
namespace pw::ui {
class Text;
}
struct IntKey;

/// The camera the play scene is drawn from: the renderer's main camera, or
/// the object tagged "MainCamera" when nothing is drawn (headless).
pw::Camera* playCamera();

/// The scene point under the centre of the active element named `iconName`,
/// at the depth of `from` in front of the play camera; nothing when the icon
/// or the camera is missing.
std::optional<glm::vec3> iconPointNear(std::string_view iconName, glm::vec3 from);

/// A step from `from` toward `to` of at most `maxStep`, stopping on `to`.
glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep);

/// One more coin or diamond reaching its counter: adds one to the saved
/// total `key`, shows the new total in `counter` and pulses `icon` (either
/// may be missing).
void countOneMore(const IntKey& key, pw::ui::Text* counter, pw::GameObject* icon);

/// A short grow-and-back pulse of an object's scale, from scale 1, as a
/// counter gives when something reaches it. A pulse started during another
/// begins again from 1.
void pulse(pw::GameObject* object);
