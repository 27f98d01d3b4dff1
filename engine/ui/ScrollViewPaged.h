#pragma once
// A horizontal paged view: its object is the viewport, `content` a child
// holding one page per active child, page i drawn i × pageWidth to the right
// of page 0 (a HorizontalLayoutGroup on the content, or the builder, places
// them). Showing page i puts the content's anchored x at −i × pageWidth.
//
// The player drags the content sideways: a press on anything of the view the
// pointer hits (a raycast-target Image of the viewport or of a page) that
// moves more than the drag threshold; a button pressed there is then not
// pressed. On release it snaps, with an ease-out over snapDuration of
// unscaled time, to the nearest page, or to the next page in the direction
// of a flick faster than flickSpeed. When it settles on a page other than
// the last one it settled on, it reports that page once: to the member
// targets, then onPageChanged. goToPage moves there by code, animated or at
// once (reported the same way). Pages are counted each frame; removing
// pages brings the view back within them.

#include "engine/ui/Element.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

#include <functional>
#include <vector>

namespace pw::ui {

class ScrollViewPaged : public Behaviour<ScrollViewPaged, Element> {
  public:
    ElementKind elementKind() const override { return ElementKind::PagedView; }
    Handle<RectTransform> content;
    /// Width of a page in canvas units; 0 uses the viewport's width.
    float pageWidth = 0;
    float snapDuration = 0.25f;
    /// Canvas units per second above which a release flicks to the next page.
    float flickSpeed = 800;
    bool interactable = true;
    std::function<void(int page)> onPageChanged;

    template <class T>
    void addPageTarget(T& target, void (T::*method)(int)) {
        targets_.emplace_back(target, method);
    }

    int pageCount() const;
    /// The page it last settled on.
    int currentPage() const { return currentPage_; }
    /// The page it is snapping to (or sits on).
    int targetPage() const { return targetPage_; }
    bool animating() const { return animating_; }
    void goToPage(int page, bool animate = true);
    float effectivePageWidth() const;
    /// How far the content is scrolled (0 on page 0), in canvas units.
    float scrollOffset() const;

    // Driven by the UiSystem.
    void beginDrag();
    void dragBy(float canvasDx);
    void endDrag(float canvasVelocityX);
    bool dragging() const { return dragging_; }
    void step(float unscaledDt);

    ScrollViewPaged() = default;
    ScrollViewPaged(const ScrollViewPaged& other);
    void onEnable() override;
    void onDisable() override;
    /// Adds "page".
    void describe(nlohmann::json& out) const override;

  private:
    void setOffset(float offset);
    void settle(int page);
    std::vector<MemberCall<int>> targets_;
    int currentPage_ = 0, targetPage_ = 0, dragStartPage_ = 0;
    bool dragging_ = false, animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0;
};

}  // namespace pw::ui
