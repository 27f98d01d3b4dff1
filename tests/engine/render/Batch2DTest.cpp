#include "RenderFixture.h"

#include "engine/render/Batch2D.h"
#include "engine/render/Capture.h"
#include "engine/render/Texture.h"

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
    const int h = img.height;
    EXPECT_TRUE(near(px(img, 5, h - 5), {255, 0, 0, 255})) << "bottom-left quad";
    EXPECT_TRUE(near(px(img, 30, h - 30), {128, 0, 128, 255}, 4)) << "blended quad";
    EXPECT_TRUE(near(px(img, 60, 5), {0, 0, 255, 255})) << "untouched top";
}

TEST_F(Batch2DTest, TextureChangesSplitTheBatch) {
    const uint8_t green[4] = {0, 255, 0, 255};
    auto g = Texture::fromPixels(1, 1, green);
    ASSERT_NE(g->glName(), 0u);
    Batch2D batch;
    batch.begin(size());
    batch.drawRect(nullptr, {0, 0}, {10, 10}, glm::vec4(1));
    batch.drawRect(nullptr, {10, 0}, {20, 10}, glm::vec4(1));
    batch.drawRect(g, {20, 0}, {30, 10}, glm::vec4(1));
    batch.drawRect(nullptr, {30, 0}, {40, 10}, glm::vec4(1));
    EXPECT_EQ(batch.end(), 3);
    Image img = captureScreen();
    EXPECT_TRUE(near(px(img, 25, img.height - 5), {0, 255, 0, 255}));
    EXPECT_TRUE(near(px(img, 35, img.height - 5), {255, 255, 255, 255}));
}

TEST(Batch2DHeadless, DoesNothingWithoutAContext) {
    ASSERT_FALSE(gl::hasContext());
    Batch2D batch;
    batch.begin({720, 1280});
    batch.drawRect(Texture::white(), {0, 0}, {10, 10}, glm::vec4(1));
    EXPECT_EQ(batch.end(), 0);
    auto t = Texture::fromPixels(4, 2, nullptr);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->glName(), 0u);
}

}  // namespace
}  // namespace pw::test
