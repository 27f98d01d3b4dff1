// Draws through the real 2D batch in an offscreen GL ES context (SDL's
// offscreen driver over EGL, Mesa's llvmpipe here) and reads the pixels back.

#include "UiFixture.h"

#include "engine/render/Gl.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace pw::ui::test {
namespace {

// Owns a window, a GL context and a world with one canvas, whose bottom element is a blue
// background. Blue in the pixels read back therefore means that nothing else covered that spot,
// while the black of the clear would mean that the UI itself was not drawn.
class OffscreenUi : public ::testing::Test {
  protected:
    static constexpr glm::ivec2 kSize{180, 320};  // a quarter of the reference: 0.25 pixels a unit

    void SetUp() override {
        // The video driver is chosen inside SDL_InitSubSystem, so both the variable and the hint
        // have to be set before it.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // SDL applies these attributes when it creates the window and the context, so they come
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        window_ = SDL_CreateWindow("ui", 0, 0, kSize.x, kSize.y, SDL_WINDOW_OPENGL);
        ASSERT_TRUE(window_) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_TRUE(context_) << "no GL ES 3.0 context offscreen: " << SDL_GetError();
        SDL_GL_MakeCurrent(window_, context_);
        gl::contextCreated();
        gl::keepDriverLoaded();

        world = std::make_unique<World>();
        ui = &world->addSystem(std::make_unique<UiSystem>(*world, true));
        world->input().setScreenSize(glm::vec2(kSize));
        canvasObject = &world->createObject("Canvas");
        canvasObject->addComponent<Canvas>();
        // Added first, so it is drawn beneath whatever a test adds later. Its own size is zero
        // because stretch() makes it follow the canvas.
        GameObject& bg = add("Background", {0, 0}, {0, 0});
        bg.getComponent<RectTransform>()->stretch();
        bg.getComponent<Image>()->setColor({0, 0, 1, 1});
    }
    void TearDown() override {
        // The world goes first, while the context is still current, so that GL objects held by its
        // systems can still be deleted.
        world.reset();
        // A failed assertion in SetUp still leads here, so the context or the window may be null.
        if (context_) {
            gl::contextDestroyed();
            SDL_GL_MakeCurrent(window_, nullptr);
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Without a parent the object goes under the canvas. It gets an Image in either case, so
    // callers that want only a rectangle have to disable it.
    GameObject& add(const std::string& name, glm::vec2 position, glm::vec2 size,
                    GameObject* parent = nullptr) {
        GameObject& g = world->createObject(name, &(parent ? *parent : *canvasObject).transform());
        auto& rt = g.addComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.setAnchoredPosition(position);
        g.addComponent<Image>();
        return g;
    }
    /// A text alone in its rectangle (the rectangle's image off).
    Text& addText(const std::string& name, glm::vec2 position, glm::vec2 size, const std::string& content,
                  float fontSize) {
        GameObject& g = add(name, position, size);
        g.getComponent<Image>()->setEnabled(false);
        auto& text = g.addComponent<Text>();
        text.text = content;
        text.fontSize = fontSize;
        return text;
    }

    /// Clears to black, runs a frame (which draws the UI) and reads the pixels, rows bottom-up.
    void draw() {
        glViewport(0, 0, kSize.x, kSize.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        world->runFrame(1 / 60.f);
        // Filling with zeros first means a failed read leaves black, not the frame before.
        pixels_.assign(size_t(kSize.x) * size_t(kSize.y) * 4, 0);
        glReadPixels(0, 0, kSize.x, kSize.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    // Reads from the last draw(), truncating the point to a pixel that must lie on the screen. For
    // {90, 160} the index is (160 * 180 + 90) * 4 = 115560. Alpha is left out.
    glm::ivec3 at(glm::vec2 p) const {
        const size_t i = (size_t(p.y) * size_t(kSize.x) + size_t(p.x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    static bool near(glm::ivec3 a, glm::ivec3 b, int tolerance = 3) {
        return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(tolerance)));
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<World> world;
    UiSystem* ui = nullptr;
    GameObject* canvasObject = nullptr;
    std::vector<uint8_t> pixels_;
};

TEST_F(OffscreenUi, ImagesDrawTintedAndBlendedInSiblingOrder) {
    // At a quarter scale the 200-unit squares are 50 pixels wide, and this one is centred 45
    // pixels left of and 80 above the middle of the screen.
    GameObject& red = add("Red", {-180, 320}, {200, 200});
    red.getComponent<Image>()->setColor({1, 0, 0, 1});
    GameObject& glass = add("Glass", {180, -320}, {200, 200});
    glass.getComponent<Image>()->setColor({1, 0, 0, 0.5f});
    draw();
    const glm::vec2 redCentre = red.getComponent<RectTransform>()->screenRect().center();
    const glm::vec2 glassCentre = glass.getComponent<RectTransform>()->screenRect().center();
    EXPECT_TRUE(near(at(redCentre), {255, 0, 0})) << at(redCentre).x << "," << at(redCentre).z;
    // Half-transparent red over blue gives about 127.5 in both channels, and the tolerance absorbs
    // the rounding. The result also shows that the background was drawn before the glass.
    EXPECT_TRUE(near(at(glassCentre), {128, 0, 127}, 4)) << at(glassCentre).x << "," << at(glassCentre).z;
    EXPECT_TRUE(near(at({90, 160}), {0, 0, 255}));
    EXPECT_GE(ui->lastDrawCalls(), 1);
}

TEST_F(OffscreenUi, TextDrawsItsGlyphsInsideItsRectangle) {
    GameObject& label = addText("Label", {0, 0}, {600, 400}, "W\xC3\xA9", 300).gameObject();
    draw();
    const Rect r = label.getComponent<RectTransform>()->screenRect();
    int white = 0, outsideNotBlue = 0;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x) {
            const glm::ivec3 c = at({x, y});
            const bool inside = r.contains({float(x), float(y)});
            if (inside && near(c, {255, 255, 255}, 8)) ++white;
            // Antialiased edge pixels inside the rectangle are neither white nor blue and count
            // for nothing; outside it, a single stray pixel fails the test.
            if (!inside && !near(c, {0, 0, 255})) ++outsideNotBlue;
        }
    EXPECT_GT(white, 200);  // solid strokes of two letters some 75 pixels tall
    EXPECT_EQ(outsideNotBlue, 0);
}

// The alpha of a texture's level 0; its colour must be white.
std::vector<uint8_t> whiteCoverage(const std::shared_ptr<Texture>& texture) {
    // An empty result means either that the texture gave no pixels or that some texel was not
    // white, so a caller should check for empty before trusting a comparison.
    const std::optional<Texture::Level> level = texture->mipLevel(0);
    std::vector<uint8_t> alpha;
    if (!level) return alpha;
    for (size_t i = 0; i < level->rgba.size(); i += 4) {
        if (level->rgba[i] != 255 || level->rgba[i + 1] != 255 || level->rgba[i + 2] != 255) return {};
        alpha.push_back(level->rgba[i + 3]);
    }
    return alpha;
}

TEST_F(OffscreenUi, AFontTextureKeepsThePixelsItWasMadeWithAsGlyphsAreAdded) {
    // A size no other test uses, so the atlas starts empty.
    auto font = Font::get(37);
    ASSERT_TRUE(font);
    const glm::vec2 box(1000, 100);
    // Only the side effect is wanted: laying out a text puts its glyphs into the atlas. The quads
    // are dropped.
    font->layout("A", {0, 0}, box, TextAnchor::LowerLeft);
    const std::shared_ptr<Texture> first = font->texture();
    const std::vector<uint8_t> made = whiteCoverage(first);
    ASSERT_FALSE(made.empty()) << "white, with the glyphs as alpha";
    EXPECT_EQ(made, font->atlasCoverage());

    font->layout("B", {0, 0}, box, TextAnchor::LowerLeft);
    const std::shared_ptr<Texture> second = font->texture();
    // Because `first` is still held, adding a glyph must yield another texture object and leave
    // the old one's pixels alone.
    ASSERT_NE(second, first);
    EXPECT_EQ(whiteCoverage(first), made) << "the first texture has no B";
    EXPECT_NE(whiteCoverage(second), made);
    EXPECT_EQ(whiteCoverage(second), font->atlasCoverage());

    // Growing keeps every glyph where it was, counted from the top: the
    // grown atlas (rows bottom-up) ends with the smaller one's rows.
    const glm::ivec2 small = font->atlasSize();
    const std::vector<uint8_t> before = font->atlasCoverage();
    std::string many;
    // Adds eight characters at a time and stops once the size changes, to catch the atlas just
    // after it grows. U+00C0, for instance, becomes the bytes C3 80.
    for (char32_t c = 0xC0; c < 0x250 && font->atlasSize() == small; c += 8) {
        for (char32_t k = c; k < c + 8; ++k)
            many += std::string{char(0xC0 | (k >> 6)), char(0x80 | (k & 0x3F))};
        font->layout(many, {0, 0}, box, TextAnchor::LowerLeft, 1, true);
    }
    ASSERT_NE(font->atlasSize(), small) << "the atlas should have grown";
    const std::vector<uint8_t>& grown = font->atlasCoverage();
    ASSERT_GT(grown.size(), before.size());
    // With rows bottom-up and the width unchanged, the old atlas is the tail of the new one. If
    // the height doubles, the offset equals the whole old size.
    const size_t top = grown.size() - before.size();
    size_t inked = 0, moved = 0;
    // Only inked bytes are compared, since new glyphs may have filled texels that were empty
    // before.
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i]) ++inked, moved += grown[top + i] != before[i];
    EXPECT_GT(inked, 100u);
    EXPECT_EQ(moved, 0u) << "A and B are where they were";
    EXPECT_EQ(second->mipLevel(0)->size, small) << "the older texture keeps its size";
}

TEST_F(OffscreenUi, ALargeFontTakesNewGlyphsIntoTheTextureItDrawsWithoutChangingWhatItDrew) {
    // 90 pixels (360 units at a quarter), a size no other test uses: its
    // atlas is too wide for the 2D batch's page, so it draws from its own.
    GameObject& first = addText("First", {0, 300}, {700, 500}, "A", 360).gameObject();
    draw();
    // A copy is needed because the next draw() overwrites `pixels_`.
    const std::vector<uint8_t> alone = pixels_;
    const auto font = Font::get(90);
    ASSERT_TRUE(font);
    const std::shared_ptr<Texture> texture = font->texture();
    // Guards the premise of the test: a narrower atlas might be drawn through the batch's page
    // instead.
    ASSERT_GT(texture->width(), 256);

    GameObject& second = addText("Second", {0, -300}, {700, 500}, "B", 360).gameObject();
    draw();
    EXPECT_EQ(font->texture(), texture) << "the B went into the same texture";
    // The two rectangles do not overlap: 125 pixels high and centred 75 above and below the
    // middle, they span about 172 to 297 and 22 to 147. A change in the upper one therefore cannot
    // come from the B being drawn over it.
    const Rect top = first.getComponent<RectTransform>()->screenRect();
    const Rect bottom = second.getComponent<RectTransform>()->screenRect();
    int changed = 0, white = 0;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x) {
            const glm::vec2 p{float(x), float(y)};
            const size_t i = (size_t(y) * size_t(kSize.x) + size_t(x)) * 4;
            // All four bytes must match with no tolerance, since the A is drawn again from texels
            // that should be untouched.
            if (top.contains(p)) changed += !std::equal(&alone[i], &alone[i] + 4, &pixels_[i]);
            if (bottom.contains(p)) white += near(at(p), {255, 255, 255}, 8);
        }
    EXPECT_EQ(changed, 0) << "the A draws as it did";
    EXPECT_GT(white, 100) << "the B draws from the texture it was written into";
}

TEST_F(OffscreenUi, MasksClipWhatTheirChildrenDraw) {
    GameObject& viewport = add("Viewport", {0, 0}, {400, 400});
    // The mask clips to its rectangle, so it works with its own image off, and the image cannot
    // hide the result.
    viewport.getComponent<Image>()->setEnabled(false);
    viewport.addComponent<RectMask>();
    // Unclipped, this would cover about 2 to 177 pixels across, while the mask spans 40 to 140.
    // The sample at 150 is thus inside the child, and blue there can only come from clipping.
    GameObject& wide = add("Wide", {0, 0}, {700, 200}, &viewport);
    wide.getComponent<Image>()->setColor({0, 1, 0, 1});
    draw();
    EXPECT_TRUE(near(at({90, 160}), {0, 255, 0}));
    EXPECT_TRUE(near(at({90 + 45, 160}), {0, 255, 0}));  // 180 units right: inside the mask
    EXPECT_TRUE(near(at({90 + 60, 160}), {0, 0, 255}));  // 240 units right: past it
}

}  // namespace
}  // namespace pw::ui::test
