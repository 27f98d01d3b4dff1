/*
 * Fills the line renderer once, in start(), so changing the segments or radii afterwards does not
 * move the points by itself.
 */
#include "game/screens/CircularLineRenderer.h"

#include "engine/platform/base/Log.h"

#include <cmath>
#include <numbers>

void CircularLineRenderer::start() {
    line = pw::Handle<pw::LineRenderer>(getComponent<pw::LineRenderer>());
    if (!line) return;
    line->useWorldSpace = false;
    if (segments < 1) {
        // No segment to divide the turn into: draw nothing rather than points at infinity.
        pw::log::warn("circle on \"{}\" has {} segments; nothing is drawn", gameObject().name(), segments);
        line->setPositionCount(0);
        return;
    }
    // The extra point repeats the first and closes the loop: 4 segments give angles of 20, 110,
    // 200, 290 and 380 degrees.
    line->setPositionCount(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        // Sine goes to x and cosine to y, so the angle is measured from the y axis towards x.
        const float a = (20.f + float(i) * 360.f / float(segments)) * std::numbers::pi_v<float> / 180.f;
        line->setPosition(i, {std::sin(a) * xradius, std::cos(a) * yradius, 0});
    }
}
