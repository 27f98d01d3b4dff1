/*
 * Checks that textures hold and draw the right pixels, with a GL context current. Generated mipmap
 * levels are compared with those glGenerateMipmap makes from the same bytes, images from a PNG and
 * from coverage are drawn through the 2D batch and read back, and a truncated PNG is followed from
 * loading to drawing. The fixture gives each test an empty folder and gathers log lines in memory,
 * so a test can count what was reported.
 */
#include "RenderFixture.h"

#include "engine/platform/base/Log.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace pw::test {
namespace {

namespace fs = std::filesystem;

class TextureTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        dir = fs::path(::testing::TempDir()) /
              (std::string("texture_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The test's name keeps folders apart, and clearing first means files left by an
        // interrupted run cannot be read by this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        log::setSink([this](log::Level, std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it is replaced before `lines` is destroyed;
        // a later log line would otherwise write into a dead vector.
        log::setSink({});
        fs::remove_all(dir);
        OffscreenTest::TearDown();
    }
    fs::path dir;
    std::vector<std::string> lines;
};

// The levels the driver itself makes from `rgba`, read back level by level.
std::vector<std::vector<uint8_t>> driverLevels(glm::ivec2 size, const std::vector<uint8_t>& rgba) {
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    std::vector<std::vector<uint8_t>> levels;
    for (int level = 1; size != glm::ivec2(1); ++level) {
        // Sides halve rounding down but stop at 1, as GL sizes its levels: 75x22 gives 37x11,
        // 18x5, 9x2, 4x1, 2x1 and 1x1.
        size = glm::max(size / 2, 1);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, level);
        levels.emplace_back(size_t(size.x) * size_t(size.y) * 4);
        // glReadPixels reads the bound framebuffer, so each level is attached before it is read.
        // The first one stored is level 1, which is why callers index with level - 1.
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    return levels;
}

TEST_F(TextureTest, MipmapLevelsAreTheOnesTheDriverMakes) {
    // Mesa's software driver is matched texel for texel, so pictures look
    // the same as when it made the levels; another driver may round by one.
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const int tolerance = renderer.find("llvmpipe") != std::string::npos ? 0 : 1;
    // Odd sides matter here: halving them leaves a row or column over, as in 5x2 or 1x7, and that
    // is where filters differ.
    const glm::ivec2 sizes[] = {{64, 64}, {96, 96}, {75, 22}, {5, 2}, {1, 7}};
    // The fixed seed gives the same noise on each run, so a mismatch can be repeated.
    std::mt19937 random(7);
    for (const glm::ivec2 size : sizes) {
        std::vector<uint8_t> rgba(size_t(size.x) * size_t(size.y) * 4);
        for (uint8_t& b : rgba) b = uint8_t(random());
        const auto texture = Texture::fromPixels(size.x, size.y, rgba.data(), false);
        const auto expected = driverLevels(size, rgba);
        for (size_t level = 1; level <= expected.size(); ++level) {
            const auto ours = texture->mipLevel(int(level));
            ASSERT_TRUE(ours);
            ASSERT_EQ(ours->rgba.size(), expected[level - 1].size()) << size.x << "x" << size.y << " level " << level;
            // The largest channel difference is kept, so a bad level gives one failure instead of
            // one for each byte.
            int worst = 0;
            for (size_t i = 0; i < ours->rgba.size(); ++i)
                worst = std::max(worst, std::abs(int(ours->rgba[i]) - int(expected[level - 1][i])));
            EXPECT_LE(worst, tolerance) << size.x << "x" << size.y << " level " << level;
        }
    }
}

TEST_F(TextureTest, AnImageDrawsTheRightWayUpFromThePageAndFromItsOwnTexture) {
    // A red top row over a blue bottom one read from a PNG (rows top-down),
    // and a white top row over a clear bottom one made from coverage (rows
    // bottom-up, as a font's glyphs are). The first quad samples the atlas
    // page, the second (v up to 2, clamped) the texture's own GL texture.
    Image img{1, 2, {255, 0, 0, 255, 0, 0, 255, 255}};
    ASSERT_TRUE(writePngAtomic(img, (dir / "two.png").string()));
    const auto clearUnderInk = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0, 255});
    struct Case {
        const char* what;
        std::shared_ptr<Texture> texture;
        glm::ivec4 top, bottom;
    };
    const Case cases[] = {
        {"png", Texture::loadPng((dir / "two.png").string()), {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"coverage", Texture::fromCoverage(1, 2, clearUnderInk), {255, 255, 255, 255}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.texture) << c.what;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Batch2D batch;
        batch.begin(size());
        batch.drawRect(c.texture, {0, 0}, {10, 40}, glm::vec4(1));
        batch.drawRect(c.texture, {20, 0}, {30, 40}, glm::vec4(1), {0, 0}, {1, 2});
        // Two draw calls show that the quads really used two different GL textures.
        EXPECT_EQ(batch.end(), 2) << c.what;
        const Image shot = captureScreen();
        // Screenshot rows run top-down, so the row is flipped. Rows 3 and 36 lie near the ends of
        // a quad 40 high, away from where the colours meet at 20.
        const auto fromBottom = [&](int x, int row) { return px(shot, x, shot.height - 1 - row); };
        for (int x : {5, 25}) {
            EXPECT_TRUE(near(fromBottom(x, 3), c.bottom)) << c.what << ": bottom, x " << x;
            EXPECT_TRUE(near(fromBottom(x, 36), c.top)) << c.what << ": top, x " << x;
        }
    }
    // Two bytes cannot cover 2x2 texels, so no texture is returned.
    EXPECT_FALSE(Texture::fromCoverage(2, 2, clearUnderInk)) << "coverage for another size";
}

TEST_F(TextureTest, APngBrokenAfterItsHeaderIsReportedOnceAndDrawsAsNoTexture) {
    Image img{16, 16, std::vector<uint8_t>(16 * 16 * 4, 90)};
    const fs::path file = dir / "cut.png";
    ASSERT_TRUE(writePngAtomic(img, file.string()));
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, 40); }  // the header and no more

    // The PNG signature takes 8 bytes and the IHDR chunk 25, so 40 bytes still give the size while
    // the pixel data is lost.
    const auto texture = Texture::loadPng(file.string());
    ASSERT_TRUE(texture) << "the header alone is read when loading";
    EXPECT_EQ(texture->width(), 16);
    EXPECT_TRUE(texture->canGivePixels()) << "not read yet";
    // Asking for the GL name forces the pixels to be read. That fails, gives 0, and turns
    // canGivePixels() false, so the check above has to come before this call.
    EXPECT_EQ(texture->glName(), 0u);
    EXPECT_FALSE(texture->canGivePixels());
    EXPECT_FALSE(texture->mipLevel(1));
    // Counted after both glName() and mipLevel() have met the broken file, so a second report from
    // either would show.
    int naming = 0;
    for (const std::string& l : lines) naming += l.find("cut.png") != std::string::npos;
    EXPECT_EQ(naming, 1);
    EXPECT_NE(lines.back().find("not a readable PNG"), std::string::npos) << lines.back();

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Batch2D batch;
    batch.begin(size());
    batch.drawRect(texture, {0, 0}, {10, 10}, {0, 1, 0, 1});  // tinted white, as without a texture
    batch.end();
    const Image shot = captureScreen();
    EXPECT_TRUE(near(px(shot, 5, shot.height - 5), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace pw::test
