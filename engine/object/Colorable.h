#pragma once
// A component whose look has one colour (a mesh renderer's material colour,
// a UI image, a text). Tweens of colour and alpha act on the first
// Colorable component of an object.

#include "engine/object/GameObject.h"

#include <glm/vec4.hpp>

namespace pw {

class Colorable {
public:
    virtual ~Colorable() = default;
    virtual glm::vec4 color() const = 0;
    virtual void setColor(glm::vec4 color) = 0;
};

/// Gives the object's first Colorable component `color`; nothing without one
/// (or without an object).
inline void setObjectColor(GameObject* object, glm::vec4 color) {
    if (!object) return;
    if (auto* look = object->getComponent<Colorable>()) look->setColor(color);
}

}  // namespace pw
