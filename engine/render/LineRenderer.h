#pragma once
// A line strip through a list of points, drawn as a ribbon of constant width
// turned towards the camera. Points are in the object's own space (they move,
// turn and scale with it) unless useWorldSpace is set. `loop` joins the last
// point back to the first.

#include "engine/object/Colorable.h"
#include "engine/object/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace pw {

class LineRenderer : public Behaviour<LineRenderer>, public Colorable {
public:
    float width = 0.05f;  // scene units
    glm::vec4 lineColor{1};
    bool loop = false;
    bool useWorldSpace = false;

    void setPositions(std::vector<glm::vec3> points) { points_ = std::move(points); }
    const std::vector<glm::vec3>& positions() const { return points_; }
    int positionCount() const { return int(points_.size()); }
    /// Resizes the list (new points at the origin).
    void setPositionCount(int n) { points_.resize(size_t(std::max(n, 0))); }
    void setPosition(int index, glm::vec3 p) {
        if (index >= 0 && size_t(index) < points_.size()) points_[size_t(index)] = p;
    }
    /// The points in world space.
    std::vector<glm::vec3> worldPositions() const;

    glm::vec4 color() const override { return lineColor; }
    void setColor(glm::vec4 c) override { lineColor = c; }

    void onEnable() override;
    void onDisable() override;

private:
    std::vector<glm::vec3> points_;
};

}  // namespace pw
