/*
 * Draws rectangles through a 2D batch into an offscreen window, then checks both the pixels and
 * the number of draw calls. A batch runs from begin, which takes the screen size, through the
 * rectangles to end, which returns the calls made; the screen is captured after that. Small images
 * are copied into a shared page so that neighbouring rectangles can go out together, and the tests
 * probe when an image may join the page, when it must draw alone and when its place is freed. The
 * last test runs the same steps without a graphics context.
 */
#include "RenderFixture.h"

#include "engine/render/Batch2D.h"
#include "engine/render/Capture.h"
#include "engine/render/Texture.h"

#include <array>
#include <vector>

namespace pw::test {
namespace {

using Batch2DTest = OffscreenTest;

TEST_F(Batch2DTest, QuadsLandInPixelsFromTheBottomLeftAndBlend) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Batch2D batch;
    batch.begin(size());
    batch.drawRect(nullptr, {0, 0}, {10, 10}, {1, 0, 0, 1});           // opaque red, bottom-left
    batch.drawRect(nullptr, {20, 20}, {40, 40}, {1, 0, 0, 0.5f});      // half red over blue
    EXPECT_EQ(batch.end(), 1);  // one texture, one call
    Image img = captureScreen();
    ASSERT_EQ(img.width, size().x);
    // Rectangles are placed from the bottom, but the captured image has its top row first, so a
    // height y is read at row h - y.
    const int h = img.height;
    EXPECT_TRUE(near(px(img, 5, h - 5), {255, 0, 0, 255})) << "bottom-left quad";
    // Half of 255 is 127.5 for both red and blue, so the tolerance leaves room for rounding and
    // blending precision.
    EXPECT_TRUE(near(px(img, 30, h - 30), {128, 0, 128, 255}, 4)) << "blended quad";
    EXPECT_TRUE(near(px(img, 60, 5), {0, 0, 255, 255})) << "untouched top";
}

// Makes an image of one colour; i % 4 steps through red, green, blue and alpha, as the pixels are
// stored four bytes each.
std::shared_ptr<Texture> solid(int w, int h, std::array<uint8_t, 4> rgba) {
    std::vector<uint8_t> px(size_t(w * h) * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = rgba[i % 4];
    return Texture::fromPixels(w, h, px.data());
}

TEST_F(Batch2DTest, SmallImagesAndPlainQuadsShareOneCall) {
    auto green = solid(1, 1, {0, 255, 0, 255});
    auto red = solid(16, 16, {255, 0, 0, 255});
    ASSERT_NE(green->glName(), 0u);
    Batch2D batch;
    batch.begin(size());
    batch.drawRect(nullptr, {0, 0}, {10, 10}, glm::vec4(1));
    batch.drawRect(green, {10, 0}, {20, 10}, glm::vec4(1));
    batch.drawRect(red, {20, 0}, {30, 10}, glm::vec4(1));
    batch.drawRect(nullptr, {30, 0}, {40, 10}, {0, 0, 1, 1});
    EXPECT_EQ(batch.end(), 1);
    // Only the two real images count: rectangles without a texture add none, yet they still share
    // the call.
    EXPECT_EQ(batch.atlasImages(), 2);
    Image img = captureScreen();
    const int y = img.height - 5;
    EXPECT_TRUE(near(px(img, 5, y), {255, 255, 255, 255}));
    EXPECT_TRUE(near(px(img, 15, y), {0, 255, 0, 255}));
    EXPECT_TRUE(near(px(img, 25, y), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(img, 35, y), {0, 0, 255, 255}));
}

TEST_F(Batch2DTest, AnImageSampledAtItsEdgeShowsNoNeighbour) {
    // A 2 x 1 image, left black and right white, stretched over 40 pixels,
    // between two images of other colours that lie beside it in the page:
    // its outer columns stay its own edge colours, as clamping would give.
    auto before = solid(8, 8, {255, 0, 0, 255});
    const uint8_t stripes[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    auto image = Texture::fromPixels(2, 1, stripes);
    auto after = solid(8, 8, {0, 0, 255, 255});
    Batch2D batch;
    batch.begin(size());
    // The drawing order matters: it puts the striped image into the page between the red and the
    // blue one, whose colours would show if sampling strayed over its edges.
    batch.drawRect(before, {0, 40}, {8, 48}, glm::vec4(1));
    batch.drawRect(image, {0, 0}, {40, 20}, glm::vec4(1));
    batch.drawRect(after, {0, 60}, {8, 68}, glm::vec4(1));
    EXPECT_EQ(batch.end(), 1);
    Image img = captureScreen();
    // The rectangle is 20 pixels high, so these are its lowest row and its second from the top.
    for (int y : {img.height - 1, img.height - 19}) {
        EXPECT_TRUE(near(px(img, 0, y), {0, 0, 0, 255})) << "left edge, row " << y;
        EXPECT_TRUE(near(px(img, 39, y), {255, 255, 255, 255})) << "right edge, row " << y;
    }
}

TEST_F(Batch2DTest, LargeImagesAndTiledOnesDrawFromTheirOwnTexture) {
    auto large = solid(300, 20, {0, 255, 0, 255});
    auto small = solid(4, 4, {255, 0, 0, 255});
    Batch2D batch;
    batch.begin(size());
    batch.drawRect(nullptr, {0, 0}, {10, 10}, glm::vec4(1));
    batch.drawRect(large, {10, 0}, {20, 10}, glm::vec4(1), {0, 0}, {10.f / 300.f, 1});
    batch.drawRect(small, {20, 0}, {30, 10}, glm::vec4(1), {0, 0}, {2, 2});  // repeats: not from the page
    batch.drawRect(nullptr, {30, 0}, {40, 10}, glm::vec4(1));
    // The texture changes at each rectangle and the drawing order is kept, so the last plain one
    // cannot join the first: four calls.
    EXPECT_EQ(batch.end(), 4);
    Image img = captureScreen();
    EXPECT_TRUE(near(px(img, 15, img.height - 5), {0, 255, 0, 255}));
    EXPECT_TRUE(near(px(img, 25, img.height - 5), {255, 0, 0, 255}));
}

TEST_F(Batch2DTest, AnImageDrawnSmallEntersThePageAtItsMipmapLevel) {
    // 200 x 200 texels drawn in 20 x 20 pixels: level 3 (25 x 25) is copied.
    auto big = solid(200, 200, {255, 0, 0, 255});
    auto other = solid(8, 8, {0, 255, 0, 255});
    Batch2D batch;
    batch.begin(size());
    batch.drawRect(big, {0, 0}, {20, 20}, glm::vec4(1));
    batch.drawRect(other, {20, 0}, {30, 10}, glm::vec4(1));
    EXPECT_EQ(batch.end(), 1);
    Image img = captureScreen();
    EXPECT_TRUE(near(px(img, 10, img.height - 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(img, 25, img.height - 5), {0, 255, 0, 255}));
}

TEST_F(Batch2DTest, AFullPageSendsTheRestAloneAndEmptiesOnceItsImagesDie) {
    // Nine 256-pixel images fill the page's rows; the next ones draw alone.
    std::vector<std::shared_ptr<Texture>> textures;
    // The red value rises by 20 from image to image, up to 220, so a rectangle drawn from the
    // wrong image shows.
    for (int i = 0; i < 12; ++i) textures.push_back(solid(256, 256, {uint8_t(20 * i), 255, 0, 255}));
    Batch2D batch;
    batch.begin(size());
    // Eight texels go to eight pixels, so no smaller mipmap level will do and each image needs its
    // full 256 x 256 space.
    for (size_t i = 0; i < textures.size(); ++i)
        batch.drawRect(textures[i], {float(i) * 8, 0}, {float(i) * 8 + 8, 8}, glm::vec4(1), {0, 0},
                       {8.f / 256.f, 8.f / 256.f});
    EXPECT_GT(batch.end(), 1);
    const int held = batch.atlasImages();
    EXPECT_LT(held, 12);
    Image img = captureScreen();
    for (size_t i = 0; i < textures.size(); ++i)
        EXPECT_TRUE(near(px(img, int(i) * 8 + 4, img.height - 4), {uint8_t(20 * i), 255, 0, 255})) << i;

    // Drops the test's references to the images. The batch must not keep them alive itself, or the
    // page would stay full and the count below would not fall to 1.
    textures.clear();
    auto fresh = solid(4, 4, {0, 0, 255, 255});
    batch.begin(size());
    batch.drawRect(fresh, {0, 0}, {8, 8}, glm::vec4(1));
    batch.drawRect(nullptr, {8, 0}, {16, 8}, glm::vec4(1));
    EXPECT_EQ(batch.end(), 1);
    EXPECT_EQ(batch.atlasImages(), 1);
}

TEST(Batch2DHeadless, DoesNothingWithoutAContext) {
    // A context left open in this process would make the checks below meaningless, so the test
    // stops if there is one.
    ASSERT_FALSE(gl::hasContext());
    Batch2D batch;
    batch.begin({720, 1280});
    batch.drawRect(Texture::white(), {0, 0}, {10, 10}, glm::vec4(1));
    EXPECT_EQ(batch.end(), 0);
    // Without pixels or a context the texture still exists and knows its size; only its GL name
    // stays 0.
    auto t = Texture::fromPixels(4, 2, nullptr);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->glName(), 0u);
}

}  // namespace
}  // namespace pw::test
