#pragma once
// Lays the play screen's display out for the screen's shape. On a portrait
// screen the score sits at the top centre, above the wheel; on a screen
// wider than tall the wheel fills the middle from top to bottom, so the
// score moves to the left under the hearts and the first-play hint beside
// the launch point; on a portrait screen the hint stays above the pin waiting
// at the launch point, wherever the camera's fit puts it (a narrow phone's
// view stands higher, so the launch point comes up the screen). The score
// and the hint move by holders around them, so
// their own slides in and out work from wherever the holder is; the pin
// column (on every shape) grows no higher than under the hearts, and the pin
// indicators in it shrink together when there are more than it holds. On a
// screen narrower than 9:16 the row of level and stage discs at the top
// shrinks to fit between the corners' buttons and counters, and a row off
// the centre shrinks to stay on the screen. Level and
// endless play both use it; each says where its holders go when wide.
#include "engine/object/World.h"

class HudLayout : public pw::Behaviour<HudLayout> {
  public:
    /// Holders of the score and the hint, and the pin column itself.
    pw::Handle<pw::GameObject> ScoreHolder;
    pw::Handle<pw::GameObject> TutorialText;
    pw::Handle<pw::GameObject> PinsHolder;
    /// The parent of the pin indicators, inside the pin column: they stand in
    /// it from its foot up.
    pw::Handle<pw::GameObject> PinsIndiacatorHolder;
    /// The row of level and stage discs at the top centre, and the room the
    /// corners take at each side of it, in canvas units.
    pw::Handle<pw::GameObject> ProgressRow;
    float ProgressCornerRoom = 0;
    /// A row standing off the centre (the endless queue), shrunk on a narrow
    /// screen so that it ends `RowEdgeRoom` short of the side.
    pw::Handle<pw::GameObject> SideRow;
    float RowEdgeRoom = 16;
    /// Where the holders go on a wide screen, in canvas units: the score's
    /// from the top-left corner, the hint's from its portrait place.
    glm::vec2 WideScore{225, -250};
    glm::vec2 WideHint{400, -120};  // beside the launch point
    /// The launch point, and how far the waiting pin reaches from it towards
    /// the wheel (world units); the hint keeps `HintClearance` canvas units
    /// above that point.
    pw::Handle<pw::GameObject> LaunchPoint;
    float LaunchReach = 0;
    float HintClearance = 24;

    void onEnable() override;
    void lateUpdate() override;

    /// The canvas is wider than tall.
    bool wide() const { return wide_; }

    /// Makes room for indicators standing `height` canvas units tall in all:
    /// their holder is that tall, scaled down when the column is shorter.
    void fitPinIndicators(float height);

  private:
    void apply();
    void fitPinIndicators();
    void fitProgressRow();
    void keepHintAboveLaunch();

    glm::vec2 laidOutFor_{-1};
    bool wide_ = false;
    float indicatorsHeight_ = 0;
    glm::vec2 rowFittedFor_{-1};  // the row's width and the canvas's
};
