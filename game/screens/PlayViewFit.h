#pragma once
// Keeps the play in view on any screen shape: the camera looks straight down
// from `BaseHeight` with the launch point `LaunchShare` of the way up the
// screen; while a wheel is ringed by obstacles that a narrow screen would cut
// off at its sides, it backs away (higher, the wheel's axis kept where it is
// on the screen) until the widest ring fits, and comes back once the rings
// are gone. On a screen so narrow that the wheel with its stuck pins would
// reach over the display's pin column, it stands higher from the start (the
// display says how much of the width the column takes).
// It leaves the camera alone while the camera heads for the treasure box.
#include "engine/object/World.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace pw {
class Collider;
}
class OstacleCreator;

class PlayViewFit : public pw::Behaviour<PlayViewFit> {
  public:
    float BaseHeight = 24.3f;
    /// The camera's vertical field of view, degrees.
    float FieldOfView = 15.f;
    glm::vec3 LaunchPoint{0, 0, -3.2f};
    /// The launch point's height on the screen, as a share of the screen's height.
    float LaunchShare = 0.1f;
    /// Room kept between an obstacle's middle and the screen's side.
    float Margin = 0.35f;
    /// The share of the screen's width at each side that rings keep clear of
    /// (where the display's pin column stands).
    float SideShare = 0;
    /// How far the wheel with its stuck pins reaches from its axis (0: it
    /// never backs away for the wheel alone).
    float WheelReach = 0;
    /// The share of the screen's width at each side the wheel and its pins
    /// keep clear of: the pin column's, set by the display (HudLayout).
    float ColumnShare = 0;

    void start() override;
    void lateUpdate() override;

    /// The camera height at which obstacles reaching `reach` from the wheel's
    /// axis fit across a screen of `aspect` (width ÷ height).
    float heightFor(float reach, float aspect) const;
    /// The camera height for the wheel alone, without rings, on a screen of
    /// `aspect`: the base height unless the wheel would reach the column.
    float restingHeightFor(float aspect) const;
    /// Where the camera stands at `height`.
    glm::vec3 positionAt(float height) const;

  private:
    /// The furthest an obstacle body of a live ring reaches from the wheel's axis (0 without one).
    float obstacleReach();
    /// Finds the rings' bodies again when the scene's objects have changed.
    void findBodies();

    // The live rings' bodies, as found when the scene stood at these
    // versions; a copy starts with none found.
    struct Found {
        struct Sets {
            pw::Handle<OstacleCreator> creator;
            pw::GameObject* inner;
            pw::GameObject* outer;
        };
        std::vector<Sets> sets;
        std::vector<pw::Handle<pw::Collider>> bodies;
        std::uint64_t hierarchy = 0, contents = 0;
        bool valid = false;
        Found() = default;
        Found(const Found&) {}
        Found& operator=(const Found&) { return *this = Found(); }
        Found& operator=(Found&&) = default;
    };
    Found found_;
    static float screenAspect();

    float height_ = 0;
    float target_ = 0;
    float recheck_ = 0;
};
