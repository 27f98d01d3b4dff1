/*
 * Keeps the shop's page index, its unlock buttons and the page dots in step with one tab's paged
 * view; page changes in the view and a newly shown tab both go through OnPageChanged.
 */
#include "game/meta/StorePageView.h"

#include "game/meta/StorePageHandler.h"

namespace {

constexpr glm::vec4 kLit{1, 1, 1, 1};
constexpr glm::vec4 kUnlit{1, 1, 1, 0.35f};

}  // namespace

void StorePageView::awake() {
    if (pw::ui::ScrollViewPaged* view = View.get()) view->addPageTarget(*this, &StorePageView::OnPageChanged);
}

void StorePageView::onEnable() {
    const int page = Pins ? StorePageHandler::SetCurrentpageforPins() : StorePageHandler::SetCurrentpageforWheels();
    if (pw::ui::ScrollViewPaged* view = View.get()) view->goToPage(page, false);
    // Called here as well, so index, buttons and dots are set without relying on goToPage to
    // report the jump.
    OnPageChanged(page);
}

void StorePageView::OnPageChanged(int page) {
    if (StorePageHandler* shop = StorePageHandler::Instance.get()) {
        shop->CurrentPageIndex = page;
        shop->EnableDisableUnlockButtons(page);
    }
    for (size_t i = 0; i < Dots.size(); ++i)
        if (pw::ui::Image* dot = Dots[i].get()) dot->setColor(int(i) == page ? kLit : kUnlit);
}
