/*
 * Checks a paged scroll view through simulated dragging, tapping and direct calls. The fixture
 * builds a viewport with a strip of three pages, and tests move the pointer or call goToPage(),
 * let frames run, then look at the content's offset, the current page and the reports received.
 * Page changes reach the tests by two routes, a component's member function and a callback, and
 * both keep the order of arrival.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollViewPaged.h"

#include <vector>

namespace pw::ui::test {
namespace {

// Keeps each reported page in order, repeats included, so a test can tell one report from two.
class PageListener : public Behaviour<PageListener> {
  public:
    std::vector<int> pages;
    void pageChanged(int page) { pages.push_back(page); }
};

// A 600 × 400 viewport at the canvas centre showing three pages side by side.
class PagedView : public UiTest {
  protected:
    // Builds everything in the constructor, so the base fixture's world and canvas must be ready
    // by then, before SetUp would run.
    PagedView() {
        GameObject& viewport = element("PinsContentHolder", {0, 0}, {600, 400}, nullptr, false);
        viewport.addComponent<RectMask>();
        GameObject& contentObject = element("Content", {0, 0}, {1800, 400}, &viewport, false);
        auto& content = *contentObject.getComponent<RectTransform>();
        // Anchor and pivot sit on the viewport's left edge, so the content's x is simply -600
        // times the page: 0, -600, -1200.
        content.setAnchor({0, 0.5f});
        content.pivot = {0, 0.5f};
        contentObject.addComponent<HorizontalLayoutGroup>();
        for (int i = 0; i < 3; ++i) element("Page" + std::to_string(i), {0, 0}, {600, 400}, &contentObject);
        // The button sits at the centre of page 0, so a pointer at the canvas centre meets it only
        // while that page is showing.
        GameObject& item =
            element("Pin1", {0, 0}, {100, 100}, &contentObject.transform().child(0)->gameObject());
        item.addComponent<Button>().onPress = [this](GameObject&) { ++presses; };
        view = &viewport.addComponent<ScrollViewPaged>();
        view->content = &content;
        // Lives outside the viewport, which the copying test relies on.
        listener = &world.createObject("Shop").addComponent<PageListener>();
        view->addPageTarget(*listener, &PageListener::pageChanged);
        view->onPageChanged = [this](int page) { reported.push_back(page); };
        // Lets the layout group set the pages side by side before any test touches them.
        frame();
    }
    void settle() {
        for (int i = 0; i < 30; ++i) frame();
    }
    float contentX() const { return view->content->anchoredPosition().x; }

    ScrollViewPaged* view = nullptr;
    PageListener* listener = nullptr;
    std::vector<int> reported;
    int presses = 0;
};

TEST_F(PagedView, ALongSlowDragSnapsToTheNextPageAndReportsItOnce) {
    drag(px({200, 0}), px({-200, 0}), 40);  // 400 of 600: past half a page, 600 px/s
    EXPECT_EQ(view->currentPage(), 0);      // still on its way
    EXPECT_EQ(view->targetPage(), 1);
    settle();
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_FLOAT_EQ(contentX(), -600);
    EXPECT_EQ(listener->pages, std::vector<int>{1});
    EXPECT_EQ(reported, std::vector<int>{1});
}

TEST_F(PagedView, AShortSlowDragSnapsBackWithoutAReport) {
    drag(px({100, 0}), px({-100, 0}), 40);  // 200 of 600 at 300 px/s
    // Shows that the content did follow the pointer, so the return to 0 is a real snap back.
    EXPECT_LT(contentX(), 0);
    settle();
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_FLOAT_EQ(contentX(), 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(PagedView, AFlickTurnsOnePageAndStopsAtTheEnds) {
    // A quarter of a page would snap back on distance alone. At about 3000 px/s it is the speed
    // that turns the page.
    drag(px({50, 0}), px({-100, 0}), 3);  // 150 px in 3 frames: a flick to the left
    settle();
    EXPECT_EQ(view->currentPage(), 1);
    drag(px({-100, 0}), px({50, 0}), 3);  // and back to the right
    settle();
    EXPECT_EQ(view->currentPage(), 0);
    drag(px({-100, 0}), px({50, 0}), 3);  // nothing left of page 0
    settle();
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_FLOAT_EQ(contentX(), 0);
    EXPECT_EQ(reported, (std::vector<int>{1, 0}));
}

TEST_F(PagedView, GoToPageJumpsOrAnimatesAndClamps) {
    view->goToPage(2, false);
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_FLOAT_EQ(contentX(), -1200);
    view->goToPage(0, true);
    // One frame only, to catch the content between the two pages and so tell an animated turn from
    // a jump.
    frame();
    EXPECT_GT(contentX(), -1200);
    EXPECT_LT(contentX(), 0);
    settle();
    EXPECT_FLOAT_EQ(contentX(), 0);
    // Past the last page, so it is clamped to 2 and reported as 2, not 7.
    view->goToPage(7, false);
    EXPECT_EQ(view->currentPage(), 2);
    view->goToPage(2, false);  // already there: no report
    EXPECT_EQ(reported, (std::vector<int>{2, 0, 2}));
}

TEST_F(PagedView, DraggingOverAButtonDoesNotPressItButATapDoes) {
    drag(px({0, 0}), px({-250, 0}), 30);
    settle();
    EXPECT_EQ(presses, 0);
    // Brings the button back under the centre, wherever the drag left the content.
    view->goToPage(0, false);
    tap(px({0, 0}));
    EXPECT_EQ(presses, 1);
    // A slight wobble under the drag threshold is still a tap.
    press(px({0, 0}));
    // Five pixels from the press, by the 3-4-5 triangle.
    moveTo(px({4, 3}));
    release(px({4, 3}));
    EXPECT_EQ(presses, 2);
}

TEST_F(PagedView, PagesAreTheActiveChildrenOfTheContent) {
    EXPECT_EQ(view->pageCount(), 3);
    view->goToPage(2, false);
    view->content->transform().child(2)->gameObject().setActive(false);
    EXPECT_EQ(view->pageCount(), 2);
    // The count drops at once, but the view moves off the lost page only when a frame runs.
    frame();
    EXPECT_EQ(view->currentPage(), 1);  // brought back within the pages
    EXPECT_FLOAT_EQ(contentX(), -600);
}

TEST_F(PagedView, ACopiedViewReportsToTheCopiedListener) {
    // The listener lives inside the copied tree this time.
    GameObject& viewport = view->gameObject();
    auto& inner = viewport.addComponent<PageListener>();
    view->addPageTarget(inner, &PageListener::pageChanged);
    GameObject& copy = world.instantiate(viewport, &canvasObject->transform());
    copy.transform().setAsFirstSibling();  // under the original, out of the pointer's way
    auto* copiedView = copy.getComponent<ScrollViewPaged>();
    auto* copiedListener = copy.getComponent<PageListener>();
    // If the copy still pointed at the original's content, turning its page would move the wrong
    // strip, so the test stops here.
    ASSERT_NE(copiedView->content.get(), view->content.get());
    // References within the copied tree must lead to the copies, while the one to the shop outside
    // it stays as it was.
    copiedView->goToPage(1, false);
    EXPECT_EQ(copiedListener->pages, std::vector<int>{1});
    EXPECT_TRUE(inner.pages.empty());
    EXPECT_EQ(listener->pages, std::vector<int>{1});  // outside the copy: still the same shop
}

}  // namespace
}  // namespace pw::ui::test
