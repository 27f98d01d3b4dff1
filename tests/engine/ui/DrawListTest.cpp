/*
 * Checks the list of quads the UI produces: which elements are in it, in what order, and with
 * which corners, colours and texture coordinates. Tests build elements and then read
 * ui->drawList(), so nothing has to be rendered. Elements are placed around the canvas centre,
 * (360, 640) in the quads' coordinates, with corner 0 at the lower left and corner 2 at the upper
 * right.
 */
#include "UiFixture.h"

#include "engine/ui/RectMask.h"

namespace pw::ui::test {
namespace {

using DrawList = UiTest;

TEST_F(DrawList, DrawsActiveEnabledImagesInTreeOrderAndCanvasesBySortOrder) {
    // Its element is created first but must be listed last, because sort order between canvases
    // outweighs the order of creation.
    GameObject& popupCanvas = world.createObject("Popup");
    popupCanvas.addComponent<Canvas>().sortOrder = 1;
    element("OnTop", {0, 0}, {10, 10}, &popupCanvas);
    GameObject& panel = element("Panel", {0, 0}, {100, 100});
    element("Icon", {0, 0}, {10, 10}, &panel);
    element("Hidden", {0, 0}, {10, 10}, &panel).setActive(false);
    element("Disabled", {0, 0}, {10, 10}).getComponent<Image>()->setEnabled(false);
    element("Last", {0, 0}, {10, 10});
    std::vector<std::string> names;
    for (const UiDraw& d : ui->drawList()) names.push_back(d.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Icon", "Last", "OnTop"}));
}

TEST_F(DrawList, ColourTimesTintAndPreservedAspect) {
    GameObject& g = element("Wheel", {0, 0}, {100, 100});
    auto& image = *g.getComponent<Image>();
    // Only the size matters here: 200 × 100 is 2:1, so inside 100 × 100 the image keeps the full
    // width and gets a height of 50, from y = 615 to 665.
    image.texture = Texture::fromPixels(200, 100, nullptr);
    image.setColor({1, 0.5f, 1, 1});
    image.setTint({0.5f, 1, 1, 0.5f});
    image.preserveAspect = true;
    const auto draws = ui->drawList();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].quad.color, glm::vec4(0.5f, 0.5f, 1, 0.5f));
    EXPECT_EQ(draws[0].quad.corners[0], glm::vec2(310, 615));  // 100 × 50, centred
    EXPECT_EQ(draws[0].quad.corners[2], glm::vec2(410, 665));
}

TEST_F(DrawList, MasksCutQuadsAndTheirTextureCoordinates) {
    GameObject& viewport = element("Viewport", {0, 0}, {200, 200}, nullptr, false);
    viewport.addComponent<RectMask>();
    // The viewport spans x from 260 to 460 and Half from 360 to 560, so the cut at 460 keeps 100
    // of 200 units and u ends at 0.5. Gone starts at 710 and gives no quad.
    element("Half", {100, 0}, {200, 100}, &viewport);  // its right half lies outside
    element("Gone", {400, 0}, {100, 100}, &viewport);
    const auto draws = ui->drawList();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].quad.corners[0], glm::vec2(360, 590));
    EXPECT_EQ(draws[0].quad.corners[2], glm::vec2(460, 690));
    EXPECT_EQ(draws[0].quad.uvMin, glm::vec2(0, 0));
    EXPECT_EQ(draws[0].quad.uvMax, glm::vec2(0.5f, 1));
}

TEST_F(DrawList, NineSlicedImagesKeepTheirCornersAndStretchTheMiddle) {
    GameObject& g = element("Card", {0, 0}, {400, 200});
    auto& image = *g.getComponent<Image>();
    image.texture = Texture::fromPixels(100, 50, nullptr);
    // The border is 20 at the sides and 10 at top and bottom. The nine quads start at the lower
    // left, so index 4 is the middle one.
    image.border = {20, 10, 20, 10};
    auto draws = ui->drawList();
    ASSERT_EQ(draws.size(), 9u);
    // Bottom-left corner: 20 × 10 units, the texture's 20 × 10 pixels.
    EXPECT_EQ(draws[0].quad.corners[0], glm::vec2(160, 540));
    EXPECT_EQ(draws[0].quad.corners[2], glm::vec2(180, 550));
    EXPECT_EQ(draws[0].quad.uvMax, glm::vec2(0.2f, 0.2f));
    // The middle stretches from border to border.
    EXPECT_EQ(draws[4].quad.corners[0], glm::vec2(180, 550));
    EXPECT_EQ(draws[4].quad.corners[2], glm::vec2(540, 730));
    EXPECT_EQ(draws[4].quad.uvMin, glm::vec2(0.2f, 0.2f));
    EXPECT_EQ(draws[4].quad.uvMax, glm::vec2(0.8f, 0.8f));
    // Smaller than its borders: they shrink together, the middle column goes.
    g.getComponent<RectTransform>()->sizeDelta = {20, 200};
    draws = ui->drawList();
    // The side borders need 40 units and have 20, so all borders are halved and a corner becomes
    // 10 × 5. The middle column has no width left, which leaves two columns of three quads.
    ASSERT_EQ(draws.size(), 6u);
    EXPECT_EQ(draws[0].quad.corners[2] - draws[0].quad.corners[0], glm::vec2(10, 5));
}

}  // namespace
}  // namespace pw::ui::test
