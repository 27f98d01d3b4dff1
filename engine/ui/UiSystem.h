#pragma once
// The UI's engine service: it lays out, feeds the pointer to and draws every
// enabled Canvas.
//
// Each frame, in the late step (after every update and lateUpdate):
//   1. layout: size fitters (children before parents), then layout groups
//      (parents before children). Each canvas keeps the list of its fitters
//      and groups while its tree stays as it was, and skips the pass while
//      nothing the pass reads has changed since a pass that moved nothing;
//   2. the pointer: a press goes to the topmost element hit where the
//      pointer went down; a Button is pressed when the pointer comes up on
//      the same button, in the frame it comes up; a Slider follows the
//      pointer from the press; a ScrollViewPaged is dragged once the pointer
//      moves past dragThreshold pixels (which cancels the button press);
//   3. paged views animate their snaps (unscaled time); layout runs again.
// Game code that reads taps in its own update asks pointerOverUi(), a live
// hit test at the pointer, to leave taps on the UI alone; because presses
// are sent after the updates, a screen a button brings up does not take that
// same tap as its own.
//
// In render(), with graphics, every canvas is drawn with the 2D batch in
// ascending sortOrder, each tree in sibling order (later siblings on top),
// after the systems added before this one (add it after the 3D renderer).
//
// Hit test: the topmost raycast-target Graphic (enabled, in an active
// object, inside every RectMask above it) under the pixel, over all
// canvases; later siblings and higher sortOrders are on top.

#include "engine/object/World.h"
#include "engine/render/Batch2D.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <string_view>
#include <vector>

namespace pw::ui {

class Button;
class Canvas;
class Graphic;
class ScrollViewPaged;
class Slider;

/// One quad the UI draws, in draw order.
struct UiDraw {
    std::shared_ptr<Texture> texture;  // null: plain colour
    Quad2D quad;
    const GameObject* object = nullptr;
};

class UiSystem : public System {
  public:
    /// With `graphics`, render() draws; without, the UI runs headless.
    explicit UiSystem(World& world, bool graphics = false);
    ~UiSystem() override;

    /// The current World's UiSystem, or nullptr.
    static UiSystem* find();

    /// The topmost element hit at `pixel` (from the bottom-left), or nullptr.
    GameObject* hitTest(glm::vec2 pixel) const;
    /// Whether the pointer's current position is over a UI element.
    bool pointerOverUi() const;
    /// Presses the active, enabled, interactable button of that object name
    /// (the topmost if several), as a tap on it would. It does not check
    /// what is drawn over the button. False when there is none.
    bool pressByName(std::string_view name);
    /// Runs the layout pass now (game code that reads positions right after
    /// adding children).
    void layoutNow();
    /// Layout passes run and skipped so far (a skipped one had nothing to do).
    long layoutPassesRun() const { return passesRun_; }
    long layoutPassesSkipped() const { return passesSkipped_; }
    /// Everything the canvases would draw now, in order (works headless).
    std::vector<UiDraw> drawList() const;
    /// The same into `out` (cleared first), reusing its storage.
    void drawList(std::vector<UiDraw>& out) const;
    /// Draw calls of the last render().
    int lastDrawCalls() const { return drawCalls_; }

    /// Runs every layout pass, changed or not (what skipping must match).
    bool layoutEveryPass = false;
    /// Pixels the pointer must move before a press becomes a drag.
    float dragThreshold = 10;

    // Registration (the components call these in onEnable / onDisable).
    void add(Canvas& c);
    void remove(Canvas& c);
    void add(Button& b);
    void remove(Button& b);
    void add(ScrollViewPaged& s);
    void remove(ScrollViewPaged& s);

    void lateStep(float dt) override;
    void render() override;
    void sceneUnloaded() override;

  private:
    struct LayoutPlan;
    /// The enabled canvases in drawing order (a list kept for reuse).
    const std::vector<Canvas*>& canvasesInOrder() const;
    void layOut(LayoutPlan& plan);
    void handlePointer();
    void cancelPress();

    World& world_;
    bool graphics_;
    std::unique_ptr<Batch2D> batch_;
    int drawCalls_ = 0;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<Button>> buttons_;
    std::vector<Handle<ScrollViewPaged>> views_;
    std::vector<std::unique_ptr<LayoutPlan>> plans_;
    long passesRun_ = 0, passesSkipped_ = 0;
    // Lists reused from frame to frame.
    mutable std::vector<Canvas*> ordered_;
    std::vector<Handle<Button>> buttonsNow_;
    std::vector<Handle<ScrollViewPaged>> viewsNow_;
    std::vector<UiDraw> draws_;

    // The press in progress.
    bool pressing_ = false;
    Handle<Button> pressButton_;
    Handle<Slider> pressSlider_;
    Handle<ScrollViewPaged> pressView_;
    bool viewDragging_ = false;
    glm::vec2 pressStart_{0}, lastPointer_{0};
    struct Sample {
        double time;
        float x;
    };
    std::vector<Sample> samples_;
};

}  // namespace pw::ui
