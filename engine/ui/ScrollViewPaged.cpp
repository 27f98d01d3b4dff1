/*
 * Runs a paged view that is at rest, dragged or animating, with the scroll offset held only in the
 * content's anchored x. beginDrag, dragBy and endDrag follow the pointer; endDrag picks a page and
 * hands it to goToPage, and step then moves the content there over time. Arrivals end in settle,
 * which updates currentPage_ and reports the change. The view joins the UiSystem when enabled and
 * leaves it when disabled.
 */
#include "engine/ui/ScrollViewPaged.h"

#include "engine/object/GameObject.h"
#include "engine/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace pw::ui {

// A copy starts without the drag or animation in progress, and its target is the page last settled
// on, not the one the other view was heading for.
ScrollViewPaged::ScrollViewPaged(const ScrollViewPaged& other)
    : Behaviour<ScrollViewPaged, Element>(other),
      content(other.content),
      pageWidth(other.pageWidth),
      snapDuration(other.snapDuration),
      flickSpeed(other.flickSpeed),
      interactable(other.interactable),
      onPageChanged(other.onPageChanged),
      targets_(other.targets_),
      currentPage_(other.currentPage_),
      targetPage_(other.currentPage_) {}

int ScrollViewPaged::pageCount() const {
    const RectTransform* c = content.get();
    if (!c) return 0;
    int n = 0;
    for (const Transform* t : c->transform().children())
        if (t->gameObject().activeSelf() && !t->gameObject().isBeingDestroyed()) ++n;
    return n;
}

float ScrollViewPaged::effectivePageWidth() const {
    if (pageWidth > 0) return pageWidth;
    const float w = placementOf(gameObject()).local.size().x;
    // The fallback of 1 keeps the divisions by page width valid for a viewport with no width.
    return w > 0 ? w : 1;
}

float ScrollViewPaged::scrollOffset() const {
    const RectTransform* c = content.get();
    return c ? -c->anchoredPosition().x : 0;
}

void ScrollViewPaged::setOffset(float offset) {
    if (RectTransform* c = content.get()) c->setAnchoredPosition({-offset, c->anchoredPosition().y});
}

void ScrollViewPaged::settle(int page) {
    animating_ = false;
    targetPage_ = page;
    setOffset(float(page) * effectivePageWidth());
    if (page == currentPage_) return;
    currentPage_ = page;
    // The state is final before the callbacks run, so one of them may call goToPage. Looping over
    // copies keeps the iteration valid if a callback adds targets.
    const auto targets = targets_;
    const auto callback = onPageChanged;
    for (const auto& t : targets) t(page);
    if (callback) callback(page);
}

void ScrollViewPaged::goToPage(int page, bool animate) {
    const int last = std::max(0, pageCount() - 1);
    // With no pages `last` is 0, so the request becomes page 0.
    page = std::clamp(page, 0, last);
    dragging_ = false;
    if (!animate || snapDuration <= 0) {
        settle(page);
        return;
    }
    targetPage_ = page;
    animating_ = true;
    // Starting from the present offset lets a new target take over mid-snap without a jump.
    animFrom_ = scrollOffset();
    animTo_ = float(page) * effectivePageWidth();
    animTime_ = 0;
}

void ScrollViewPaged::beginDrag() {
    dragging_ = true;
    animating_ = false;
    const float w = effectivePageWidth();
    // The nearest page at the moment of the grab, which can differ from currentPage_ when a snap
    // is interrupted; endDrag measures flicks from it.
    dragStartPage_ = std::clamp(int(std::lround(scrollOffset() / w)), 0, std::max(0, pageCount() - 1));
}

void ScrollViewPaged::dragBy(float canvasDx) {
    if (!dragging_) return;
    const float w = effectivePageWidth();
    const float maxOffset = float(std::max(0, pageCount() - 1)) * w;
    // Past either end the content follows at half speed, at most a quarter page.
    float offset = scrollOffset() - canvasDx;
    // Three pages of 400 allow offsets from -100 to 900. At offset 0, a drag of 40 to the right
    // would give -40, so it is halved to -20.
    const float lo = -0.25f * w, hi = maxOffset + 0.25f * w;
    if ((offset < 0 && canvasDx > 0) || (offset > maxOffset && canvasDx < 0))
        offset = scrollOffset() - canvasDx * 0.5f;
    setOffset(std::clamp(offset, lo, hi));
}

void ScrollViewPaged::endDrag(float canvasVelocityX) {
    if (!dragging_) return;
    dragging_ = false;
    const float w = effectivePageWidth();
    const int last = std::max(0, pageCount() - 1);
    int page = int(std::lround(scrollOffset() / w));
    if (std::abs(canvasVelocityX) > flickSpeed) {
        // Content moving left shows the next page.
        const int dir = canvasVelocityX < 0 ? 1 : -1;
        // A flick moves at least one page but adds nothing to a drag that already got there: from
        // page 0, an offset of 250 with width 400 rounds to page 1 and stays 1.
        if ((dir > 0 && page <= dragStartPage_) || (dir < 0 && page >= dragStartPage_))
            page = dragStartPage_ + dir;
    }
    goToPage(std::clamp(page, 0, last), true);
}

void ScrollViewPaged::step(float dt) {
    const int last = std::max(0, pageCount() - 1);
    // Handles pages removed while at rest; a drag is clamped on release instead, and a running
    // snap finishes first.
    if (!animating_ && !dragging_ && targetPage_ > last) goToPage(last, false);
    if (!animating_) return;
    animTime_ += dt;
    const float t = std::clamp(animTime_ / snapDuration, 0.f, 1.f);
    // Cubic ease-out: halfway through the time, 1 - 0.125 = 0.875 of the distance is covered.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    if (t >= 1) {
        // settle works out the offset afresh, so the view rests exactly on the page even if the
        // page width changed during the snap.
        settle(targetPage_);
        return;
    }
    setOffset(animFrom_ + (animTo_ - animFrom_) * eased);
}

void ScrollViewPaged::onEnable() {
    if (UiSystem* ui = UiSystem::find()) ui->add(*this);
}

// Settling can run the page callbacks, and does so before the view leaves the UiSystem. beginDrag
// leaves targetPage_ alone, so an interrupted drag returns to the page aimed at before it.
void ScrollViewPaged::onDisable() {
    // A view hidden mid-way rests on the page it was heading for.
    if (animating_ || dragging_) settle(targetPage_);
    if (UiSystem* ui = UiSystem::find()) ui->remove(*this);
}

void ScrollViewPaged::describe(nlohmann::json& out) const {
    out["page"] = currentPage_;
}

}  // namespace pw::ui
