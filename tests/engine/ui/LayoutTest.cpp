/*
 * Checks how layout groups and size fitters place and size elements, and that skipping settled
 * layout passes changes no result. Tests build a tree, call frame() to let the UI system lay it
 * out, then compare rectangles in canvas units. The row() and rectOf() helpers keep expected
 * numbers relative to one 400 × 200 row. The longest test runs the same changes with pass skipping
 * on and off and wants identical sizes and positions from both.
 */
#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace pw::ui::test {
namespace {

class Layout : public UiTest {
  protected:
    /// A 400 × 200 row at the canvas centre with children of these sizes.
    GameObject& row(const std::vector<glm::vec2>& sizes) {
        // The row carries no group yet. Each test adds the one it needs, so the items stay piled
        // at the centre until a frame runs with a group.
        GameObject& r = element("Row", {0, 0}, {400, 200}, nullptr, false);
        for (size_t i = 0; i < sizes.size(); ++i) element("Item" + std::to_string(i), {0, 0}, sizes[i], &r);
        return r;
    }
    /// Child i's rectangle relative to the row's bottom-left corner.
    static Rect rectOf(GameObject& row, int i) {
        // The index counts siblings, inactive ones included, so hiding a child does not renumber
        // those after it.
        const Rect r = row.transform().child(i)->gameObject().getComponent<RectTransform>()->canvasRect();
        // The reference canvas is 720 × 1280, so the row's centre is (360, 640) and its corner
        // (160, 540). This holds only while the row stays 400 × 200 and centred.
        const glm::vec2 origin(360 - 200, 640 - 100);
        return {r.min - origin, r.max - origin};
    }
};

struct LayoutCase {
    const char* what;
    bool horizontal;
    TextAnchor alignment;
    // Given as left, right, top, bottom: {0, 10, 0, 5} keeps 10 free at the right and 5 at the
    // bottom.
    Padding padding;
    float spacing;
    bool forceExpand, controlSize;  // both axes
    std::vector<Rect> expected;     // relative to the row's bottom-left
};

TEST_F(Layout, GroupsPlaceChildrenInSiblingOrder) {
    const std::vector<glm::vec2> sizes = {{50, 40}, {100, 20}, {30, 60}};
    // The centred row shows the arithmetic: 20 of left padding leaves 380, the children take 180,
    // and half of the 200 left over puts the first at 20 + 100 = 120. In the expanded row two gaps
    // of 10 leave 380, and the spare 200 is shared equally on top of each child's own width: 50 +
    // 200 / 3 = 350 / 3. Heights there fill the whole 200. Columns run downwards from the top, so
    // later children have smaller y.
    const LayoutCase cases[] = {
        {"row, upper left",
         true,
         TextAnchor::UpperLeft,
         {},
         10,
         false,
         false,
         {{{0, 160}, {50, 200}}, {{60, 180}, {160, 200}}, {{170, 140}, {200, 200}}}},
        {"row, centred with padding",
         true,
         TextAnchor::MiddleCenter,
         {20, 0, 0, 0},
         0,
         false,
         false,
         {{{120, 80}, {170, 120}}, {{170, 90}, {270, 110}}, {{270, 70}, {300, 130}}}},
        {"row, lower right",
         true,
         TextAnchor::LowerRight,
         {0, 10, 0, 5},
         5,
         false,
         false,
         {{{200, 5}, {250, 45}}, {{255, 5}, {355, 25}}, {{360, 5}, {390, 65}}}},
        {"column, upper left with padding",
         false,
         TextAnchor::UpperLeft,
         {5, 0, 10, 0},
         2,
         false,
         false,
         {{{5, 150}, {55, 190}}, {{5, 128}, {105, 148}}, {{5, 66}, {35, 126}}}},
        {"column, middle centre",
         false,
         TextAnchor::MiddleCenter,
         {},
         0,
         false,
         false,
         {{{175, 120}, {225, 160}}, {{150, 100}, {250, 120}}, {{185, 40}, {215, 100}}}},
        {"row, expanded and sized",
         true,
         TextAnchor::UpperLeft,
         {},
         10,
         true,
         true,
         {{{0, 0}, {350 / 3.f, 200}}, {{380 / 3.f, 0}, {880 / 3.f, 200}}, {{910 / 3.f, 0}, {400, 200}}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& r = row(sizes);
        // The two branches yield unrelated pointer types, so both are cast to the common base for
        // the conditional to compile.
        LayoutGroup* g = c.horizontal ? static_cast<LayoutGroup*>(&r.addComponent<HorizontalLayoutGroup>())
                                      : static_cast<LayoutGroup*>(&r.addComponent<VerticalLayoutGroup>());
        g->childAlignment = c.alignment;
        g->padding = c.padding;
        g->spacing = c.spacing;
        g->childForceExpandWidth = g->childForceExpandHeight = c.forceExpand;
        g->controlChildWidth = g->controlChildHeight = c.controlSize;
        frame();
        for (int i = 0; i < 3; ++i) {
            const Rect got = rectOf(r, i);
            EXPECT_NEAR(got.min.x, c.expected[size_t(i)].min.x, 1e-3f) << "child " << i;
            EXPECT_NEAR(got.min.y, c.expected[size_t(i)].min.y, 1e-3f) << "child " << i;
            EXPECT_NEAR(got.max.x, c.expected[size_t(i)].max.x, 1e-3f) << "child " << i;
            EXPECT_NEAR(got.max.y, c.expected[size_t(i)].max.y, 1e-3f) << "child " << i;
        }
        // Removed at once, so the next case starts with its own row alone and no earlier group is
        // still laying out.
        world.destroyImmediate(r);
    }
}

TEST_F(Layout, InactiveChildrenTakeNoRoomAndAnInsertedChildTakesItsSiblingPlace) {
    GameObject& r = row({{50, 50}, {50, 50}, {50, 50}});
    r.addComponent<HorizontalLayoutGroup>().spacing = 10;
    r.transform().child(1)->gameObject().setActive(false);
    frame();
    // The hidden child adds neither its width nor a second gap: 50 + 10 = 60.
    EXPECT_NEAR(rectOf(r, 2).min.x, 60, 1e-3f);
    GameObject& inserted = element("Stage", {0, 0}, {20, 50}, &r);
    // The new element joins as the last sibling, index 3. Moving it to 1 pushes the hidden child
    // to 2 and the last visible one to 3, which then starts at 60 + 20 + 10 = 90.
    inserted.transform().setSiblingIndex(1);
    frame();
    EXPECT_NEAR(rectOf(r, 1).min.x, 60, 1e-3f);  // the new one, right after the first
    EXPECT_NEAR(rectOf(r, 3).min.x, 90, 1e-3f);
}

TEST_F(Layout, ScaledChildrenKeepTheirSlotUnlessScaleCounts) {
    GameObject& r = row({{50, 50}, {50, 50}});
    auto& group = r.addComponent<HorizontalLayoutGroup>();
    r.transform().child(0)->setLocalScale({0.5f, 0.5f, 1});
    frame();
    // The half-size child still holds a slot of 50. Once scale counts, its slot shrinks to the 25
    // it covers and its neighbour moves up to it.
    EXPECT_NEAR(rectOf(r, 1).min.x, 50, 1e-3f);
    group.useChildScale = true;
    frame();
    EXPECT_NEAR(rectOf(r, 0).min.x, 0, 1e-3f);
    EXPECT_NEAR(rectOf(r, 0).max.x, 25, 1e-3f);
    EXPECT_NEAR(rectOf(r, 1).min.x, 25, 1e-3f);
}

TEST_F(Layout, ADisabledGroupLeavesChildrenWhereTheyAre) {
    GameObject& r = row({{50, 50}, {50, 50}});
    auto& group = r.addComponent<HorizontalLayoutGroup>();
    frame();
    group.setEnabled(false);
    GameObject& moving = r.transform().child(0)->gameObject();
    // A place no group would choose, so that any layout pass touching the child would show.
    moving.transform().setLocalPosition({0, 300, 0});
    frame();
    EXPECT_EQ(moving.transform().localPosition().y, 300);
    EXPECT_NEAR(rectOf(r, 1).min.x, 50, 1e-3f);
    group.setEnabled(true);
    frame();
    // Enabling the group is enough to lay out again: the child returns to the top of the row, at
    // 200 - 50 = 150.
    EXPECT_NEAR(rectOf(r, 0).min.y, 150, 1e-3f);
}

TEST_F(Layout, SizeFitterFitsTheGroupAndCanBeSwitchedOff) {
    GameObject& r = row({{50, 40}, {100, 20}});
    auto& group = r.addComponent<HorizontalLayoutGroup>();
    group.spacing = 10;
    group.padding = {5, 5, 2, 2};
    auto& fitter = r.addComponent<ContentSizeFitter>();
    frame();
    auto& rt = *r.getComponent<RectTransform>();
    EXPECT_NEAR(rt.size().x, 5 + 50 + 10 + 100 + 5, 1e-3f);
    EXPECT_NEAR(rt.size().y, 2 + 40 + 2, 1e-3f);
    // Centred on its pivot, so the row stays centred as it grows.
    EXPECT_NEAR(rt.canvasRect().center().x, 360, 1e-3f);

    fitter.setEnabled(false);
    // The group is still on, but with the fitter off the row must keep its 170. Switched on again,
    // the fitter takes in the new child and one more gap: 170 + 10 + 70 = 250.
    element("Extra", {0, 0}, {70, 20}, &r);
    frame();
    EXPECT_NEAR(rt.size().x, 170, 1e-3f);
    fitter.setEnabled(true);
    frame();
    EXPECT_NEAR(rt.size().x, 250, 1e-3f);
}

TEST_F(Layout, SizeFitterWithoutAGroupCoversTheChildrenOrTheText) {
    GameObject& box = element("Box", {0, 0}, {10, 10}, nullptr, false);
    element("A", {-40, 0}, {20, 20}, &box);
    element("B", {40, 30}, {20, 20}, &box);
    box.addComponent<ContentSizeFitter>();
    frame();
    // With no group the fitted size is the extent of the children where they stand: x runs from
    // -50 to 50, y from -10 to 40.
    EXPECT_NEAR(box.getComponent<RectTransform>()->size().x, 100, 1e-3f);
    EXPECT_NEAR(box.getComponent<RectTransform>()->size().y, 50, 1e-3f);

    GameObject& label = element("Label", {0, 0}, {10, 10}, nullptr, false);
    auto& text = label.addComponent<Text>();
    text.text = "Insufficient Coins";
    label.addComponent<ContentSizeFitter>();
    frame();
    EXPECT_NEAR(label.getComponent<RectTransform>()->size().x, text.preferredSize().x, 1e-3f);
    // Shows that the comparison above means something: the label started 10 wide, so it must
    // really have grown.
    EXPECT_GT(text.preferredSize().x, 100);
}

// A panel that fits a column: a title fitted to its text's height, then a
// fitted row of three items; beside it in a plain frame, a bar stretched across the frame that
// shares its width between two items. Laid out until settled, then changed: frame by frame it must come
// out as it does when every pass runs.
struct ChangeCase {
    const char* what;
    // A plain function pointer, so a change can capture nothing. It reaches elements by their
    // index in the vector that build() returns: 0 panel, 1 title, 2 row, 3 to 5 items, 6 frame, 7
    // bar, 8 and 9 shares. Adding or reordering entries there means updating the indices in the
    // cases.
    void (*change)(World&, std::vector<GameObject*>&);
};

TEST_F(Layout, AChangeAfterASettledFrameIsLaidOutAsByAFullPass) {
    auto build = [&] {
        std::vector<GameObject*> p;
        // Hides the fixture's frame() within this lambda, so no frame can be run from inside
        // build().
        GameObject& frame = element("Frame", {0, 0}, {500, 600}, nullptr, false);
        GameObject& root = element("Panel", {0, 100}, {10, 10}, &frame, false);
        auto& column = root.addComponent<VerticalLayoutGroup>();
        column.spacing = 10;
        column.padding = {8, 8, 6, 6};
        column.childAlignment = TextAnchor::UpperCenter;
        root.addComponent<ContentSizeFitter>();
        // Fitted to its text's height at a set width.
        GameObject& title = element("Title", {0, 0}, {120, 10}, &root, false);
        title.addComponent<Text>().text = "Level twelve of one hundred and eighty";
        title.addComponent<ContentSizeFitter>().horizontalFit = FitMode::Unconstrained;
        GameObject& row = element("Row", {0, 0}, {10, 10}, &root, false);
        row.addComponent<HorizontalLayoutGroup>().spacing = 4;
        row.addComponent<ContentSizeFitter>();
        p = {&root, &title, &row};
        for (int i = 0; i < 3; ++i) p.push_back(&element("Item" + std::to_string(i), {0, 0}, {40, 30}, &row));
        // With its anchors at 0 and 1 the bar is 20 narrower than the frame: 480, or 240 for each
        // share. Resizing the frame to 300 must bring that to 280 and 140, although neither the
        // bar nor its shares were touched.
        GameObject& bar = element("Bar", {0, -200}, {-20, 50}, &frame, false);
        bar.getComponent<RectTransform>()->anchorMin.x = 0;
        bar.getComponent<RectTransform>()->anchorMax.x = 1;
        auto& shares = bar.addComponent<HorizontalLayoutGroup>();
        shares.controlChildWidth = shares.childForceExpandWidth = true;
        p.push_back(&frame);
        p.push_back(&bar);
        for (int i = 0; i < 2; ++i) p.push_back(&element("Share" + std::to_string(i), {0, 0}, {10, 50}, &bar));
        return p;
    };
    // The lambdas are generic, which makes p's type dependent and calls for the template keyword
    // before getComponent. The added item is not put into p, so it is judged by what it does to
    // the row, title and panel around it.
    const ChangeCase cases[] = {
        {"another title", [](World&, auto& p) { p[1]->template getComponent<Text>()->text = "Level 12"; }},
        {"a bigger title font", [](World&, auto& p) { p[1]->template getComponent<Text>()->fontSize = 48; }},
        {"the title wrapped", [](World&, auto& p) { p[1]->template getComponent<Text>()->wrap = true; }},
        {"a wider item", [](World&, auto& p) { p[4]->template getComponent<RectTransform>()->sizeDelta.x = 90; }},
        {"an item hidden", [](World&, auto& p) { p[5]->setActive(false); }},
        {"an item added", [](World& w, auto& p) { createElement(w, "Extra", *p[2], {0.5f, 0.5f}, {0, 0}, {25, 50}); }},
        {"an item moved first", [](World&, auto& p) { p[5]->transform().setAsFirstSibling(); }},
        {"the row's spacing", [](World&, auto& p) { p[2]->template getComponent<LayoutGroup>()->spacing = 20; }},
        {"the row's group off",
         [](World&, auto& p) { p[2]->template getComponent<LayoutGroup>()->setEnabled(false); }},
        {"an item scaled, scale counting",
         [](World&, auto& p) {
             // Both are needed for the scale to reach the layout. The row is 3 × 40 + 2 × 4 = 128
             // wide; with one item doubled it becomes 168.
             p[2]->template getComponent<LayoutGroup>()->useChildScale = true;
             p[3]->transform().setLocalScale({2, 2, 1});
         }},
        {"the title's fitter off, its size set",
         [](World&, auto& p) {
             // The fitter goes off first, or the next pass would overwrite the height set here.
             p[1]->template getComponent<ContentSizeFitter>()->setEnabled(false);
             p[1]->template getComponent<RectTransform>()->sizeDelta = {300, 80};
         }},
        {"the items stretched",
         [](World&, auto& p) {
             for (int i = 3; i < 6; ++i) p[size_t(i)]->template getComponent<RectTransform>()->anchorMax.y = 1;
         }},
        {"the panel's pivot", [](World&, auto& p) { p[0]->template getComponent<RectTransform>()->pivot = {0, 1}; }},
        {"the frame resized", [](World&, auto& p) { p[6]->template getComponent<RectTransform>()->sizeDelta.x = 300; }},
    };
    // Every element's size and place after each frame.
    auto run = [&](const ChangeCase& c, bool everyPass) {
        ui->layoutEveryPass = everyPass;
        std::vector<GameObject*> panel = build();
        std::vector<glm::vec2> seen;
        // Records ten elements, two vectors each, over eight frames: 160 entries a run. Taking
        // every frame, not just the last, also catches a result that arrives a frame late.
        auto look = [&] {
            for (GameObject* g : panel) {
                const auto* rt = g->getComponent<RectTransform>();
                seen.push_back(rt->sizeDelta);
                seen.push_back(rt->anchoredPosition());
            }
        };
        for (int i = 0; i < 4; ++i) frame(), look();
        // The counter keeps growing across runs, so only its rise over one more frame tells
        // whether a pass was skipped. That frame goes unrecorded in both modes, which keeps the
        // two sequences aligned.
        const long skipped = ui->layoutPassesSkipped();
        frame();
        if (!everyPass) {
            EXPECT_GT(ui->layoutPassesSkipped(), skipped) << "a settled panel is laid out again";
        }
        c.change(world, panel);
        for (int i = 0; i < 4; ++i) frame(), look();
        // Index 6 is the outer frame, and the rest of the tree goes with it, so the next run
        // begins with an empty canvas.
        world.destroyImmediate(*panel[6]);
        return seen;
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared exactly, with no tolerance: skipping must give the very same floats. The order
        // in which the two runs are evaluated does not matter, since each sets its own mode and
        // builds its own tree.
        EXPECT_EQ(run(c, false), run(c, true));
    }
}

TEST_F(Layout, ANewScreenSizeLaysOutAgain) {
    GameObject& bar = element("Bar", {0, 0}, {10, 10}, nullptr, false);
    auto& rt = *bar.getComponent<RectTransform>();
    rt.anchorMin = {0, 0.5f};
    rt.anchorMax = {1, 0.5f};
    rt.sizeDelta = {-40, 60};
    bar.addComponent<HorizontalLayoutGroup>().childForceExpandWidth = true;
    bar.getComponent<HorizontalLayoutGroup>()->controlChildWidth = true;
    GameObject& a = element("A", {0, 0}, {10, 10}, &bar);
    element("B", {0, 0}, {10, 10}, &bar);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_NEAR(a.getComponent<RectTransform>()->size().x, (720 - 40) / 2.f, 1e-3f);
    // No element is changed here, only the screen, so a check that watches just the elements' own
    // fields would miss it. The canvas scale becomes the square root of 2, the canvas about 1018
    // wide and each child about 489.
    world.input().setScreenSize({1440, 1280});  // a wider canvas
    frame();
    const float width = canvas->size().x;
    EXPECT_GT(width, 720);
    EXPECT_NEAR(a.getComponent<RectTransform>()->size().x, (width - 40) / 2.f, 1e-3f);
}

}  // namespace
}  // namespace pw::ui::test
