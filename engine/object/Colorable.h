#pragma once
// A component whose look has one colour (a mesh renderer's material colour,
// a UI image, a text). Tweens of colour and alpha act on the first
// Colorable component of an object.

#include <glm/vec4.hpp>

namespace pw {

class Colorable {
public:
    virtual ~Colorable() = default;
    virtual glm::vec4 color() const = 0;
    virtual void setColor(glm::vec4 color) = 0;
};

}  // namespace pw
