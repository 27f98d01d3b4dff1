/*
 * Follows text from UTF-8 bytes to the quads that draw it: decoding, glyph atlases, measuring,
 * alignment, wrapping, and the Text element that picks a font for the canvas scale and keeps its
 * layout. Fonts are shared through Font::get, and laying out a text adds its glyphs to the font's
 * atlas, so what an earlier test did with a size can show in a later one; tests of atlas growth
 * rely on sizes used nowhere else. Font::setPath changes state that all tests share, so a test
 * that calls it must leave the usual path behind.
 */
#include "UiFixture.h"

#include "engine/platform/base/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace pw::ui::test {
namespace {

// Malformed input never stops the decoding: bad bytes become U+FFFD and the text after them is
// still read.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        const char* what;
        std::string in;
        std::u32string out;
    };
    // C3 A9 decodes as (3 << 6) | 0x29 = E9. An overlong form or a surrogate gives one replacement
    // for each of its bytes, so ED A0 80 becomes three. A C++ hex escape runs on through any hex
    // digits, so the letter after \x80 must not be one; z is not.
    const Case cases[] = {
        {"ascii", "Level 12", U"Level 12"},         {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"}, {"four bytes", "\xF0\x9F\x8E\xAF", U"\U0001F3AF"},
        {"cut short", "a\xC3", U"a\uFFFD"},         {"stray continuation", "\x80z", U"\uFFFDz"},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},  {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.what;
}

TEST(FontAtlas, BuildsGlyphsAndMeasuresWithoutADisplay) {
    auto font = Font::get(32);
    ASSERT_TRUE(font) << "DejaVu Sans should open from " << Font::path();
    const glm::vec2 size = font->measure("Level 12");
    EXPECT_GT(size.x, 60);
    // The limits are loose because exact advances depend on the font file and its hinting.
    EXPECT_LT(size.x, 200);
    // The height of a line comes from the font's ascent and descent, not from the letters in it,
    // and each further line adds one lineSkip().
    EXPECT_EQ(size.y, float(font->ascent() - font->descent()));
    EXPECT_GT(font->measure("Level 123").x, size.x);
    EXPECT_EQ(font->measure("Level 12\nLevel 12").y, size.y + float(font->lineSkip()));
    EXPECT_EQ(Font::get(32), font);  // one atlas per size
    EXPECT_NE(Font::get(20), font);
    EXPECT_LT(Font::get(20)->measure("Level 12").x, size.x);

    // The atlas holds inked glyphs: some coverage, a byte a texel.
    const auto& coverage = font->atlasCoverage();
    size_t inked = 0;
    for (uint8_t a : coverage) inked += a > 0;
    EXPECT_GT(inked, 100u);
    EXPECT_EQ(coverage.size(), size_t(font->atlasSize().x) * size_t(font->atlasSize().y));
    const auto& texture = font->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), font->atlasSize().x);
}

TEST(FontAtlas, AccentedLettersHaveTheirOwnGlyph) {
    auto font = Font::get(40);
    ASSERT_TRUE(font);
    // Both texts use the same box and anchor, so they share a baseline and their tops can be
    // compared directly.
    const auto plain = font->layout("e", {0, 0}, {100, 100}, TextAnchor::LowerLeft);
    const auto accented = font->layout("\xC3\xA9", {0, 0}, {100, 100}, TextAnchor::LowerLeft);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(accented.size(), 1u);
    EXPECT_GT(accented[0].max.y, plain[0].max.y);  // the accent stands above the e
    EXPECT_NE(accented[0].uvMin, plain[0].uvMin);
    // Five bytes but four quads: there is one for each character, not for each byte.
    EXPECT_EQ(font->layout("caf\xC3\xA9", {0, 0}, {200, 100}, TextAnchor::LowerLeft).size(), 4u);
}

TEST(FontAtlas, AlignsNineWays) {
    auto font = Font::get(24);
    ASSERT_TRUE(font);
    const glm::vec2 lo(0, 0), hi(400, 200);
    const glm::vec2 size = font->measure("Coins");
    // Anchors count row by row from the top left. Anchor 5 is column 2, row 1: the text ends at x
    // = 400 and its line box is centred on y = 100.
    for (int a = 0; a < 9; ++a) {
        const auto glyphs = font->layout("Coins", lo, hi, TextAnchor(a));
        ASSERT_FALSE(glyphs.empty());
        // Starting from extreme values lets the first glyph set all four bounds of the ink.
        float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
        for (const GlyphQuad& g : glyphs) {
            left = std::min(left, g.min.x), right = std::max(right, g.max.x);
            top = std::max(top, g.max.y), bottom = std::min(bottom, g.min.y);
        }
        const int column = a % 3, row = a / 3;
        const float expectLeft = column == 0 ? 0 : column == 1 ? 200 - size.x / 2 : 400 - size.x;
        // Ink does not fill the advance width exactly, as glyphs have bearings at their sides,
        // hence the slack of 4 pixels.
        EXPECT_NEAR(left, expectLeft, 4) << "anchor " << a;
        EXPECT_NEAR(right - left, size.x, 4) << "anchor " << a;
        // The ink lies within the line box, which sits at the top, middle or bottom.
        const float lineTop = row == 0 ? 200 : row == 1 ? 100 + size.y / 2 : size.y;
        EXPECT_LE(top, lineTop + 1) << "anchor " << a;
        EXPECT_GE(bottom, lineTop - size.y - 1) << "anchor " << a;
    }
}

TEST(FontAtlas, WrapsAtSpacesToTheBoxWidthAndDropsNoLetter) {
    auto font = Font::get(24);
    ASSERT_TRUE(font);
    const std::string sentence = "Some progress is locked: its key file is missing or wrong. It was kept.";
    const float oneLine = font->measure(sentence).y, skip = float(font->lineSkip());
    struct Case {
        const char* what;
        std::string text;
        float box;
        int lines;  // 0: more than one, however many the font needs
        float width;  // of the widest line; 0: at most the box
    };
    const Case cases[] = {
        {"fits as it is", "Level 12", 400, 1, font->measure("Level 12").x},
        {"a sentence in a narrow box", sentence, 240, 0, 0},
        {"a word wider than the box keeps its line", "Unbreakable", 20, 1, font->measure("Unbreakable").x},
        {"line breaks stay", "one\ntwo", 400, 2, 0},
        {"each line wrapped on its own", sentence + "\n" + sentence, 240, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 size = font->measure(c.text, 1, c.box);
        // Recovers the number of lines from the height: the first takes `oneLine` and each later
        // one adds `skip`, so oneLine + skip gives 1 + 1 = 2.
        const int lines = int(std::lround((size.y - oneLine) / skip)) + 1;
        if (c.lines)
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_GT(lines, 1);
        if (c.width)
            EXPECT_EQ(size.x, c.width);
        else
            EXPECT_LE(size.x, c.box);
        // Serves only as a count of quads. Spaces have none, so a break that replaces a space does
        // not alter the number, and a difference means a lost or repeated letter.
        const auto plain = font->layout(c.text, {0, 0}, {c.box, 400}, TextAnchor::UpperLeft);
        const auto wrapped = font->layout(c.text, {0, 0}, {c.box, 400}, TextAnchor::UpperLeft, 1, true);
        EXPECT_EQ(wrapped.size(), plain.size()) << "every letter is drawn";
        float right = 0, bottom = 400;
        for (const GlyphQuad& g : wrapped) right = std::max(right, g.max.x), bottom = std::min(bottom, g.min.y);
        // A word wider than the box is not split, so the limit is the larger of the two:
        // "Unbreakable" may reach its own width in a box of 20.
        EXPECT_LE(right, std::max(c.box, c.width) + 1);
        // The text hangs from the top of a box 400 high, so its ink may reach down no further than
        // the measured height.
        EXPECT_GE(bottom, 400 - size.y - 1) << "the lines measured are the lines laid out";
    }
}

TEST(FontAtlas, AMissingFontIsLoggedOnceAndTextsDrawNothing) {
    // Kept so that the path can be put back, since it holds for the tests that follow too.
    const std::string path = Font::path();
    std::vector<std::string> lines;
    log::setSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    Font::setPath("/nonexistent/Missing.ttf");
    EXPECT_EQ(Font::get(32), nullptr);
    // A second size with the same missing file must fail quietly; the count below allows one line
    // in total.
    EXPECT_EQ(Font::get(33), nullptr);
    {
        World world;
        world.addSystem(std::make_unique<UiSystem>(world));
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& label = world.createObject("Label", &canvas.transform());
        label.addComponent<RectTransform>();
        label.addComponent<Text>().text = "Level 12";
        // Without a font the element has no size and no quads, and running a frame must neither
        // crash nor log again.
        EXPECT_EQ(label.getComponent<Text>()->preferredSize(), glm::vec2(0));
        EXPECT_TRUE(world.system<UiSystem>()->drawList().empty());
        world.runFrame(1 / 60.f);
    }
    // The sink and the path are restored before the ASSERT, which would leave the function on
    // failure. The sink also refers to the local `lines`, so it must not outlive them.
    log::setSink({});
    Font::setPath(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/nonexistent/Missing.ttf"), std::string::npos);
    // An earlier failure must not stick: the same size opens again once the path is right.
    EXPECT_TRUE(Font::get(32));
}

TEST(FontAtlas, ManySizesDoNotPileUp) {
    // Held through 69 further sizes, each released at once, so any clearing out of fonts must
    // spare one that is in use.
    auto held = Font::get(10);
    for (int size = 11; size < 80; ++size) ASSERT_TRUE(Font::get(size));
    EXPECT_EQ(Font::get(10), held);  // still held, so still the same
}

namespace {

// The coverage under a glyph's quad, read through its texture coordinates.
std::vector<uint8_t> coverageUnder(const Font& font, const GlyphQuad& q) {
    const glm::vec2 size(font.atlasSize());
    // Coordinates are fractions of the atlas: 0.25 of a width of 512 is texel 128. Rounding
    // absorbs float error that could drop a texel, and min and max allow for v running either way.
    const glm::ivec2 lo(glm::round(glm::min(q.uvMin, q.uvMax) * size)), hi(glm::round(glm::max(q.uvMin, q.uvMax) * size));
    std::vector<uint8_t> out;
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x) out.push_back(font.atlasCoverage()[size_t(y) * size_t(size.x) + size_t(x)]);
    return out;
}

}  // namespace

TEST(FontAtlas, ALargeFontsAtlasStartsShortAndGrowsKeepingItsGlyphs) {
    // 97 pixels: a size no other test uses, so the atlas is fresh.
    auto font = Font::get(97);
    ASSERT_TRUE(font);
    const glm::ivec2 start = font->atlasSize();
    EXPECT_LT(start.y, start.x) << "a few digits need no square atlas";
    const auto a = font->layout("A", {0, 0}, {300, 300}, TextAnchor::LowerLeft);
    ASSERT_EQ(a.size(), 1u);
    const std::vector<uint8_t> ink = coverageUnder(*font, a[0]);
    EXPECT_GT(std::count_if(ink.begin(), ink.end(), [](uint8_t c) { return c > 0; }), 500);

    std::string letters;  // U+00C0 … U+017F, two bytes each
    // The first byte carries the upper bits and the second the lower six: U+017F becomes C5 BF.
    for (unsigned c = 0xC0; c < 0x180; ++c) letters += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    font->layout(letters, {0, 0}, {9000, 300}, TextAnchor::UpperLeft);
    // Growth adds rows only, so the width stays as it was.
    EXPECT_EQ(font->atlasSize().x, start.x);
    EXPECT_GT(font->atlasSize().y, start.y) << "the atlas should have grown";
    const auto again = font->layout("A", {0, 0}, {300, 300}, TextAnchor::LowerLeft);
    ASSERT_EQ(again.size(), 1u);
    // The quad must stay in place, but its texture coordinates may differ, which is why the
    // coverage is compared next and not the coordinates.
    EXPECT_EQ(again[0].min, a[0].min);
    EXPECT_EQ(coverageUnder(*font, again[0]), ink) << "the A's coverage moved with the grown atlas";
}

TEST(FontAtlas, SizesSharingOneOpenedFaceSetWhatAFaceOfTheirOwnWould) {
    const std::string path = Font::path();
    struct Seen {
        glm::vec2 measured;  // advances (and kerning) and the line height
        std::vector<uint8_t> ink;
    };
    // Copies out all that is compared, so nothing depends on the font after it returns. "AV" is a
    // pair that fonts commonly kern, which brings spacing into the measure as well as advances.
    auto look = [](int pixels) {
        const auto font = Font::get(pixels);
        Seen s{font->measure("AV Wa"), {}};
        for (const GlyphQuad& q : font->layout("AVg", {0, 0}, {2000, 2000}, TextAnchor::LowerLeft)) {
            const std::vector<uint8_t> c = coverageUnder(*font, q);
            s.ink.insert(s.ink.end(), c.begin(), c.end());
        }
        return s;
    };
    // The order goes down and then up from the first size, so a size left set on the shared face
    // by the look before would show.
    const int sizes[] = {41, 23, 67};
    // Each size alone: another spelling of the same file's path opens it anew.
    std::vector<Seen> alone;
    std::string own = path;
    for (int pixels : sizes) {
        // Puts "/." before the last slash, so /a/F.ttf becomes /a/./F.ttf and then /a/././F.ttf: a
        // new spelling for each size, all naming one file. The path must contain a slash, or
        // insert() throws.
        own.insert(own.rfind('/'), "/.");
        Font::setPath(own);
        alone.push_back(look(pixels));
    }
    // Then all three from one face, opened at the first and set to the others.
    Font::setPath(path);
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const Seen shared = look(sizes[i]);
        EXPECT_EQ(shared.measured, alone[i].measured) << sizes[i] << " px";
        EXPECT_EQ(shared.ink, alone[i].ink) << sizes[i] << " px";
        // Two empty results would also be equal, so some ink is required.
        EXPECT_GT(std::count_if(shared.ink.begin(), shared.ink.end(), [](uint8_t c) { return c > 0; }), 50);
    }
}

using TextElement = UiTest;

TEST_F(TextElement, IsRasterisedAtTheCanvasPixelSizeAndDrawnInItsRectangle) {
    GameObject& g = element("Score", {0, 0}, {300, 100}, nullptr, false);
    auto& text = g.addComponent<Text>();
    text.text = "Level 12";
    text.fontSize = 40;
    text.setColor({1, 1, 0, 1});
    // The screen is 1.5 times the reference size, so 40 units are rasterised at 60 pixels. The
    // preferred size is in canvas units, hence the division by 1.5 below.
    world.input().setScreenSize({1080, 1920});
    EXPECT_EQ(text.font()->pixelSize(), 60);
    EXPECT_NEAR(text.preferredSize().x, Font::get(60)->measure("Level 12").x / 1.5f, 1e-3f);

    const auto draws = ui->drawList();
    ASSERT_EQ(draws.size(), 7u);  // one quad a visible glyph: the space has none
    for (const UiDraw& d : draws) {
        EXPECT_EQ(d.quad.color, glm::vec4(1, 1, 0, 1));
        // The rectangle of 300 by 100 units is 450 by 150 pixels around (540, 960). Corner 0 is
        // the lower left and corner 2 the upper right, so these four checks bound the whole quad.
        EXPECT_GE(d.quad.corners[0].x, 540 - 225);
        EXPECT_LE(d.quad.corners[2].x, 540 + 225);
        EXPECT_GE(d.quad.corners[0].y, 960 - 75);
        EXPECT_LE(d.quad.corners[2].y, 960 + 75);
    }
    text.setColor({1, 1, 0, 0});  // faded out: nothing drawn
    EXPECT_TRUE(ui->drawList().empty());
}


TEST_F(TextElement, AWrappingLabelStaysInsideItsRectangle) {
    GameObject& g = element("Notice", {0, 0}, {300, 400}, nullptr, false);
    auto& text = g.addComponent<Text>();
    text.text = "Your saved game was damaged. All that could be read was kept.";
    text.fontSize = 24;
    world.input().setScreenSize({1080, 1920});
    // Shows first that the sentence does not fit on one line; otherwise the check after wrapping
    // would prove nothing.
    EXPECT_GT(text.preferredSize().x, 300);
    // A plain field with no setter, so the next call must notice the change by itself.
    text.wrap = true;
    EXPECT_LE(text.preferredSize().x, 300);
    EXPECT_GT(text.preferredSize().y, 2 * 24);
    const auto draws = ui->drawList();
    ASSERT_FALSE(draws.empty());
    for (const UiDraw& d : draws) {
        EXPECT_GE(d.quad.corners[0].x, 540 - 225);
        EXPECT_LE(d.quad.corners[2].x, 540 + 225);
    }
}

TEST_F(TextElement, ADropShadowIsDrawnFirstOffsetAndTheBoldFaceIsItsOwn) {
    GameObject& g = element("Title", {0, 0}, {300, 100}, nullptr, false);
    auto& text = g.addComponent<Text>();
    text.text = "Hi";
    text.fontSize = 40;
    text.setColor({1, 1, 1, 0.5f});
    text.shadowColor = {0, 0, 0, 0.8f};
    text.shadowOffset = {0, -3};
    const auto draws = ui->drawList();
    // Two letters drawn twice: quads 0 and 1 are the shadow, 2 and 3 the text above it, so quad i
    // pairs with i + 2.
    ASSERT_EQ(draws.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        // The shadow fades with the text: its alpha of 0.8 times the text's 0.5 gives 0.4.
        EXPECT_EQ(draws[size_t(i)].quad.color, glm::vec4(0, 0, 0, 0.4f));
        EXPECT_EQ(draws[size_t(i)].quad.corners[0], draws[size_t(i) + 2].quad.corners[0] + glm::vec2(0, -3));
    }
    EXPECT_EQ(draws[2].quad.color, glm::vec4(1, 1, 1, 0.5f));
    text.bold = true;
    // Bold has a font and atlas of its own at the same pixel size, so the two must not share one
    // entry.
    EXPECT_NE(text.font(), Font::get(40));
    EXPECT_EQ(text.font(), Font::get(40, true));
    EXPECT_GT(text.font()->measure("Hi").x, Font::get(40)->measure("Hi").x);
}

// Compares exactly, texture coordinates included: when an atlas grows the positions stay and only
// the coordinates go stale.
bool sameGlyphs(const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].min != b[i].min || a[i].max != b[i].max || a[i].uvMin != b[i].uvMin || a[i].uvMax != b[i].uvMax)
            return false;
    return true;
}

TEST(TextLayout, AKeptLayoutIsMadeAgainWhenAnythingItIsMadeFromChanges) {
    Text text;
    text.text = "Level 12";
    text.alignment = TextAnchor::MiddleCenter;
    std::shared_ptr<Font> font = Font::get(150);
    ASSERT_TRUE(font);
    glm::vec2 lo{0, 0}, hi{400, 300};
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and reach the state through
        // these references.
        void (*change)(Text&, std::shared_ptr<Font>&, glm::vec2& lo, glm::vec2& hi);
    };
    // The changes add up, as each case starts from what the one before left. By "wrapped" the text
    // has two lines, spacing of 1.5 and a box 250 wide, and the atlas that grows is the bold
    // font's.
    const Case cases[] = {
        {"nothing", [](Text&, std::shared_ptr<Font>&, glm::vec2&, glm::vec2&) {}},
        {"a digit", [](Text& t, std::shared_ptr<Font>&, glm::vec2&, glm::vec2&) { t.text = "Level 13"; }},
        {"a second line", [](Text& t, std::shared_ptr<Font>&, glm::vec2&, glm::vec2&) { t.text = "Level 13\nBest 4"; }},
        {"line spacing", [](Text& t, std::shared_ptr<Font>&, glm::vec2&, glm::vec2&) { t.lineSpacing = 1.5f; }},
        {"alignment", [](Text& t, std::shared_ptr<Font>&, glm::vec2&, glm::vec2&) { t.alignment = TextAnchor::LowerRight; }},
        {"the box moved", [](Text&, std::shared_ptr<Font>&, glm::vec2& l, glm::vec2& h) { l += 7.f, h += 7.f; }},
        {"the box narrower", [](Text&, std::shared_ptr<Font>&, glm::vec2&, glm::vec2& h) { h.x -= 150; }},
        {"wrapped", [](Text& t, std::shared_ptr<Font>&, glm::vec2&, glm::vec2&) { t.wrap = true; }},
        {"another font", [](Text&, std::shared_ptr<Font>& f, glm::vec2&, glm::vec2&) { f = Font::get(150, true); }},
        // Many new glyphs in another text fill the atlas, which grows: the
        // kept glyphs' texture coordinates are fractions of its old size.
        {"the atlas grew",
         [](Text&, std::shared_ptr<Font>& f, glm::vec2&, glm::vec2&) {
             const glm::ivec2 before = f->atlasSize();
             std::string letters;  // U+00C0 … U+024F, two bytes each
             for (unsigned c = 0xC0; c < 0x250; ++c) letters += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
             f->layout(letters, {0, 0}, {9000, 300}, TextAnchor::UpperLeft);
             EXPECT_NE(f->atlasSize(), before) << "the atlas should have grown";
         }},
        {"back as it was", [](Text& t, std::shared_ptr<Font>& f, glm::vec2& l, glm::vec2& h) {
             t.text = "Level 12";
             t.lineSpacing = 1;
             t.alignment = TextAnchor::MiddleCenter;
             t.wrap = false;
             f = Font::get(150);
             l = {0, 0}, h = {400, 300};
         }},
    };
    for (const Case& c : cases) {
        (void)text.glyphs(*font, lo, hi);  // a layout kept from before the change
        c.change(text, font, lo, hi);
        // The kept layout is set against one made directly by the font from the same inputs, so an
        // input missing from the element's check for changes shows up as a difference.
        const auto& kept = text.glyphs(*font, lo, hi);
        EXPECT_TRUE(sameGlyphs(kept, font->layout(text.text, lo, hi, text.alignment, text.lineSpacing, text.wrap)))
            << c.what;
        // Two empty layouts would also compare as equal.
        EXPECT_FALSE(kept.empty()) << c.what;
    }
}

TEST_F(TextElement, ALabelWhoseTextChangesIsDrawnAnew) {
    GameObject& g = element("Score", {0, 0}, {300, 100}, nullptr, false);
    auto& text = g.addComponent<Text>();
    text.text = "1";
    frame();
    EXPECT_EQ(ui->drawList().size(), 1u);
    // Asked again with nothing changed, which must give the same list and not add to it.
    EXPECT_EQ(ui->drawList().size(), 1u);
    text.text = "12";
    EXPECT_EQ(ui->drawList().size(), 2u);
    // A copy of the element draws the same, and changes on its own.
    GameObject& copy = world.instantiate(g, &canvasObject->transform());
    copy.getComponent<Text>()->text = "123";
    const auto draws = ui->drawList();
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[0].object, &g);
    EXPECT_EQ(draws[2].object, &copy);
}

}  // namespace
}  // namespace pw::ui::test
