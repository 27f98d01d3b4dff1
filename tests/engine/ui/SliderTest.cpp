/*
 * Drives a slider with pointer presses and moves, each followed by one world frame, and reads back
 * its value, its fill and the values passed to onValueChanged. The callback appends to a list, so
 * a test can also tell how often it fired.
 */
#include "UiFixture.h"

#include "engine/ui/Slider.h"

#include <limits>
#include <vector>

namespace pw::ui::test {
namespace {

// A 400-unit slider across the canvas centre (x 160 to 560) with a fill.
class SliderDrag : public UiTest {
  protected:
    SliderDrag() {
        GameObject& s = element("Volume", {0, 0}, {400, 40});
        GameObject& fill = element("Fill", {0, 0}, {0, 0}, &s);
        auto& fillRect = *fill.getComponent<RectTransform>();
        // Stretched to the slider and pivoted on its left edge, so the fill's right edge tells the
        // value.
        fillRect.stretch();
        fillRect.pivot = {0, 0.5f};
        slider = &s.addComponent<Slider>();
        slider->fillRect = &fillRect;
        slider->onValueChanged = [this](float v) { values.push_back(v); };
    }
    glm::vec2 at(float fraction) const { return {160 + 400 * fraction, 640}; }

    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderDrag, FollowsThePointerAndClampsAtTheEnds) {
    press(at(0.25f));
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    moveTo(at(0.6f));
    EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
    moveTo(at(1.7f));
    EXPECT_EQ(slider->value(), 1.f);
    moveTo({-50, 900});  // off the slider altogether, still held
    EXPECT_EQ(slider->value(), 0.f);
    release({-50, 900});
    moveTo(at(0.5f));  // no longer held
    EXPECT_EQ(slider->value(), 0.f);
    // One call for each change: 0.25, 0.6, 1 and 0. The release and the move after it add none.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values.back(), 0.f);
    // The fill covers the part up to the value.
    slider->setValue(0.3f);
    EXPECT_NEAR(slider->fillRect->canvasRect().max.x, 160 + 120, 1e-3f);
}

TEST_F(SliderDrag, RangesWholeNumbersAndDirections) {
    struct Case {
        float min, max;
        bool whole;
        SliderDirection direction;
        float pointer;  // fraction along x from the left
        float expected;
    };
    // For whole numbers, 0.37 of 0 to 10 is 3.7, which rounds to 4. From right to left, 0.25 along
    // x counts as 0.75.
    const Case cases[] = {
        {0, 10, true, SliderDirection::LeftToRight, 0.37f, 4},
        {0, 5, false, SliderDirection::LeftToRight, 0.5f, 2.5f},
        {0, 1, false, SliderDirection::RightToLeft, 0.25f, 0.75f},
        {-1, 1, false, SliderDirection::LeftToRight, 0, -1},
    };
    for (const Case& c : cases) {
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->direction = c.direction;
        tap(at(c.pointer));
        EXPECT_NEAR(slider->value(), c.expected, 1e-4f);
    }
}

TEST_F(SliderDrag, CodeSetsAreClampedAndANotInteractableSliderIgnoresThePointer) {
    slider->setValue(4.f);
    EXPECT_EQ(slider->value(), 1.f);
    // NaN passes through ordinary comparisons unclamped, so it has its own check: it ends at the
    // minimum.
    slider->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider->value(), 0.f);
    slider->setValueWithoutNotify(0.5f);
    // The silent set to 0.5 is missing from the list.
    EXPECT_EQ(values, (std::vector<float>{1.f, 0.f}));
    slider->interactable = false;
    tap(at(0.9f));
    EXPECT_EQ(slider->value(), 0.5f);
}

}  // namespace
}  // namespace pw::ui::test
