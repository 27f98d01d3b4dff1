#include "engine/ui/Font.h"

#include "engine/platform/base/Log.h"
#include "engine/render/Gl.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pw::ui {

namespace {

// A static inside a function is built on first call, so the path can be set or read during static
// initialisation.
std::string& fontPath() {
    static std::string p = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return p;
}

// Fonts stay once made: the same few sizes come back every frame. A window
// dragged through many sizes makes many; past kKeptFonts the least recently
// asked for that nobody holds are let go.
constexpr size_t kKeptFonts = 24;

struct Cache {
    std::string path;
    std::shared_ptr<FontFace> faces[2];  // regular and bold, opened at first use
    struct Entry {
        std::shared_ptr<Font> font;
        uint64_t lastUse = 0;
    };
    // Size 24 has key 48 for regular and 49 for bold, so the two never collide.
    std::map<int, Entry> fonts;  // by pixel size × 2, + 1 for bold
    uint64_t uses = 0;
    // One failure stops further opening attempts at every size until the path changes, which also
    // keeps the log to one line. Fonts already cached are still returned.
    bool failed = false;

    // A use count of 1 means that only the map holds the font. When every font is held elsewhere
    // the cache stays above its limit, and a later call tries again.
    void trim() {
        while (fonts.size() > kKeptFonts) {
            auto oldest = fonts.end();
            for (auto it = fonts.begin(); it != fonts.end(); ++it)
                if (it->second.font.use_count() == 1 &&
                    (oldest == fonts.end() || it->second.lastUse < oldest->second.lastUse))
                    oldest = it;
            if (oldest == fonts.end()) return;
            fonts.erase(oldest);
        }
    }
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Checks that the continuation bytes exist before reading them: a three-byte lead at index
        // 4 needs n to be at least 7.
        bool ok = i + size_t(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cb = s[i + size_t(k)];
            if ((cb & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // The bytes C0 80 decode to 0, below the two-byte minimum of 0x80, so they are refused.
        if (ok && (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so a valid character right after a broken sequence
            // survives: E2 41 gives U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(c);
        i += size_t(extra) + 1;
    }
    return out;
}

// Takes effect at the next get(); fonts already handed out keep their old face.
void Font::setPath(std::string path) {
    fontPath() = std::move(path);
}
const std::string& Font::path() {
    return fontPath();
}

namespace {

// The bold face beside the regular one ("DejaVuSans.ttf" → "DejaVuSans-Bold.ttf");
// without one the regular face is emboldened.
_TTF_Font* openFace(const std::string& path, int pixelSize, bool bold) {
    if (bold) {
        const size_t dot = path.rfind(".ttf");
        if (dot != std::string::npos) {
            const std::string boldPath = path.substr(0, dot) + "-Bold" + path.substr(dot);
            if (_TTF_Font* face = TTF_OpenFont(boldPath.c_str(), pixelSize)) return face;
        }
    }
    _TTF_Font* face = TTF_OpenFont(path.c_str(), pixelSize);
    if (face && bold) TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    return face;
}

}  // namespace

std::shared_ptr<Font> Font::get(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    Cache& c = cache();
    if (c.path != fontPath()) {
        c.fonts.clear();
        c.faces[0] = c.faces[1] = nullptr;
        c.failed = false;
        c.path = fontPath();
    }
    if (auto it = c.fonts.find(key); it != c.fonts.end()) {
        it->second.lastUse = ++c.uses;
        return it->second.font;
    }
    if (c.failed) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::error("cannot start the text renderer: {}", TTF_GetError());
        c.failed = true;
        return nullptr;
    }
    std::shared_ptr<FontFace>& face = c.faces[bold ? 1 : 0];
    if (!face) {
        _TTF_Font* opened = openFace(c.path, pixelSize, bold);
        if (!opened) {
            log::error("cannot open the font {}: {}", c.path, TTF_GetError());
            c.failed = true;
            return nullptr;
        }
        TTF_SetFontKerning(opened, 1);
        face = std::make_shared<FontFace>();
        face->face = opened;
        face->pixelSize = pixelSize;
    }
    std::shared_ptr<Font> f(new Font(face, pixelSize));
    c.fonts[key] = {f, ++c.uses};
    c.trim();
    return f;
}

namespace {

std::shared_ptr<std::vector<uint8_t>> blankAtlas(glm::ivec2 size) {
    return std::make_shared<std::vector<uint8_t>>(size_t(size.x) * size_t(size.y), 0);
}

}  // namespace

FontFace::~FontFace() {
    if (face && TTF_WasInit()) TTF_CloseFont(face);
}

_TTF_Font* FontFace::at(int size) {
    if (size != pixelSize && TTF_SetFontSize(face, size) == 0) pixelSize = size;
    return face;
}

Font::Font(std::shared_ptr<FontFace> face, int pixelSize) : face_(std::move(face)), pixelSize_(pixelSize) {
    static uint64_t made = 0;
    serial_ = ++made;
    ascent_ = TTF_FontAscent(this->face());
    descent_ = TTF_FontDescent(this->face());
    lineSkip_ = TTF_FontLineSkip(this->face());
    int side = 256;
    while (side < pixelSize * 4) side *= 2;
    // A large font (the score's) draws from its own texture, which the
    // driver holds in full, and sets few glyphs: its atlas starts a quarter
    // as tall and grows downwards when a shelf no longer fits.
    atlasSize_ = {side, side > 256 ? side / 4 : side};
    atlas_ = blankAtlas(atlasSize_);
}

Font::~Font() = default;

void Font::place(Glyph& g, const uint8_t* rgba, int pitch, int x0, int y0, int w, int h) {
    if (shelf_.x + w + 1 > atlasSize_.x) {
        shelf_ = {1, shelf_.y + shelfHeight_ + 1};
        shelfHeight_ = 0;
    }
    while (shelf_.y + h + 1 > atlasSize_.y) {
        // Grow downwards: existing rows keep their places from the top, so
        // in rows stored bottom-up the old ones go to the top of the new.
        const std::shared_ptr<std::vector<uint8_t>> old = atlas_;
        atlasSize_.y *= 2;
        atlas_ = blankAtlas(atlasSize_);
        std::copy(old->begin(), old->end(), atlas_->end() - std::ptrdiff_t(old->size()));
    }
    // A texture made from the atlas keeps what it was given: new glyphs
    // go into a copy of their own.
    if (atlas_.use_count() > 1) atlas_ = std::make_shared<std::vector<uint8_t>>(*atlas_);
    // Rows are placed from the top and stored bottom-up.
    std::vector<uint8_t>& atlas = *atlas_;
    for (int y = 0; y < h; ++y) {
        const size_t row = size_t(atlasSize_.y - 1 - (shelf_.y + y)) * size_t(atlasSize_.x);
        for (int x = 0; x < w; ++x)
            atlas[row + size_t(shelf_.x + x)] = rgba[size_t(y0 + y) * size_t(pitch) + size_t(x0 + x) * 4 + 3];
    }
    g.atlas = shelf_;
    g.size = {w, h};
    shelf_.x += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    dirty_ = true;
}

const Font::Glyph& Font::glyph(char32_t c) {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    _TTF_Font* face = this->face();
    if (!TTF_GlyphIsProvided32(face, c) && c != U'\uFFFD') return glyph(U'\uFFFD');
    TTF_GlyphMetrics32(face, c, &minx, &maxx, &miny, &maxy, &advance);
    g.advance = advance;
    if (SDL_Surface* raw = TTF_RenderGlyph32_Blended(face, c, SDL_Color{255, 255, 255, 255})) {
        if (SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0)) {
            // The rendered box starts at min(0, minx) from the pen and at the
            // ascent above the baseline; only its inked part goes to the atlas.
            const auto* px = static_cast<const uint8_t*>(s->pixels);
            int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x)
                    if (px[size_t(y) * size_t(s->pitch) + size_t(x) * 4 + 3]) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
            if (x1 >= x0) {
                place(g, px, s->pitch, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
                g.offset = {std::min(0, minx) + x0, ascent_ - y0};
            }
            SDL_FreeSurface(s);
        }
        SDL_FreeSurface(raw);
    }
    return glyphs_.emplace(c, g).first->second;
}

int Font::kerning(char32_t previous, char32_t c) const {
    if (!previous) return 0;
    const auto [it, added] = kerning_.try_emplace({previous, c}, 0);
    if (added) it->second = TTF_GetFontKerningSizeGlyphs32(face(), previous, c);
    return it->second;
}

// Adds the same kerning and advances as layout(), so alignment and wrapping agree with the drawn
// text. It can add glyphs to the atlas.
float Font::lineWidth(const std::u32string& line) {
    int pen = 0;
    char32_t previous = 0;
    for (char32_t c : line) {
        pen += kerning(previous, c) + glyph(c).advance;
        previous = c;
    }
    return float(pen);
}

std::vector<std::u32string> Font::lines(std::string_view utf8, float wrapWidth) {
    // Starts with one empty line, so the result always has at least one and lines.size() - 1
    // cannot wrap around.
    std::vector<std::u32string> out(1);
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == U'\n')
            out.emplace_back();
        else if (c != U'\r')
            out.back().push_back(c);
    }
    if (wrapWidth <= 0) return out;
    std::vector<std::u32string> wrapped;
    for (const std::u32string& line : out) {
        // Words are added while the line still fits; the space a break
        // falls on is dropped.
        std::u32string current;
        size_t start = 0;
        // The <= lets an empty line pass once and keeps a trailing space, which is followed by an
        // empty last word.
        while (start <= line.size()) {
            size_t end = line.find(U' ', start);
            if (end == std::u32string::npos) end = line.size();
            const std::u32string word = line.substr(start, end - start);
            std::u32string longer = current.empty() ? word : current + U' ' + word;
            // At a wrap width of 100, a 70-pixel line that a word would stretch to 110 is
            // finished, and the word starts the next.
            if (!current.empty() && lineWidth(longer) > wrapWidth) {
                wrapped.push_back(std::move(current));
                current = word;
            } else {
                current = std::move(longer);
            }
            start = end + 1;
        }
        wrapped.push_back(std::move(current));
    }
    return wrapped;
}

glm::vec2 Font::measure(std::string_view utf8, float lineSpacing, float wrapWidth) {
    if (utf8.empty()) return {0, 0};
    const auto lines = this->lines(utf8, wrapWidth);
    float width = 0;
    for (const auto& line : lines) width = std::max(width, lineWidth(line));
    const float height = float(ascent_ - descent_) + float(lines.size() - 1) * float(lineSkip_) * lineSpacing;
    return {width, height};
}

std::vector<GlyphQuad> Font::layout(std::string_view utf8, glm::vec2 boxMin, glm::vec2 boxMax,
                                    TextAnchor anchor, float lineSpacing, bool wrap) {
    std::vector<GlyphQuad> out;
    layout(out, utf8, boxMin, boxMax, anchor, lineSpacing, wrap);
    return out;
}

void Font::layout(std::vector<GlyphQuad>& out, std::string_view utf8, glm::vec2 boxMin, glm::vec2 boxMax,
                  TextAnchor anchor, float lineSpacing, bool wrap) {
    out.clear();
    if (utf8.empty()) return;
    // A width of 0 would turn wrapping off, so an empty or inverted box counts as 1 pixel wide.
    const auto lines = this->lines(utf8, wrap ? std::max(boxMax.x - boxMin.x, 1.f) : 0.f);
    const float height = float(ascent_ - descent_) + float(lines.size() - 1) * float(lineSkip_) * lineSpacing;
    const int a = int(anchor);
    // Relies on the order of TextAnchor: LowerCenter is 7, which gives column 1 and row 2.
    const int column = a % 3, row = a / 3;  // 0 upper/left, 1 middle/centre, 2 lower/right
    float top = boxMax.y;
    // Text 40 high in a box from 0 to 100 has its top at 70.
    if (row == 1) top = (boxMin.y + boxMax.y) * 0.5f + height * 0.5f;
    if (row == 2) top = boxMin.y + height;
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& line = lines[l];
        const float width = lineWidth(line);
        float left = boxMin.x;
        if (column == 1) left = (boxMin.x + boxMax.x) * 0.5f - width * 0.5f;
        if (column == 2) left = boxMax.x - width;
        // Whole pixels keep the glyphs sharp.
        float pen = std::round(left);
        // Each baseline is rounded from the exact top, so rounding errors do not add up from line
        // to line.
        const float baseline = std::round(top - float(ascent_) - float(l) * float(lineSkip_) * lineSpacing);
        char32_t previous = 0;
        for (char32_t c : line) {
            pen += float(kerning(previous, c));
            previous = c;
            const Glyph& g = glyph(c);
            if (g.size.x > 0) {
                GlyphQuad q;
                q.min = {pen + float(g.offset.x), baseline + float(g.offset.y - g.size.y)};
                q.max = {pen + float(g.offset.x + g.size.x), baseline + float(g.offset.y)};
                out.push_back(q);
                // UVs are filled below: the atlas may grow while laying out.
                out.back().uvMin = glm::vec2(g.atlas.x, g.atlas.y + g.size.y);
                out.back().uvMax = glm::vec2(g.atlas.x + g.size.x, g.atlas.y);
            }
            pen += float(g.advance);
        }
    }
    // Atlas rows run top-down and the texture's v runs bottom-up.
    const glm::vec2 size(atlasSize_);
    // Until here the UVs hold atlas pixels; they are divided by the final size. In a
    // 256-pixel-high atlas, a glyph at row 1 that is 10 high gets v from 1 - 11/256 to 1 - 1/256.
    for (GlyphQuad& q : out) {
        q.uvMin = {q.uvMin.x / size.x, 1.f - q.uvMin.y / size.y};
        q.uvMax = {q.uvMax.x / size.x, 1.f - q.uvMax.y / size.y};
    }
}

const std::shared_ptr<Texture>& Font::texture() {
    if (dirty_ || !texture_ || textureContext_ != gl::currentContext()) {
        // A texture drawn only from its own GL texture (a large font's,
        // too big for the 2D batch's page) takes the new glyphs in place:
        // they land where its texels were empty, so what it drew before is
        // unchanged. One in the page keeps its pixels and gets a successor.
        const bool inPlace = dirty_ && texture_ && textureContext_ == gl::currentContext() &&
                             glm::ivec2(texture_->width(), texture_->height()) == atlasSize_ &&
                             texture_->replaceCoverage(atlas_);
        if (!inPlace) texture_ = Texture::fromCoverage(atlasSize_.x, atlasSize_.y, atlas_);
        textureContext_ = gl::currentContext();
        dirty_ = false;
    }
    return texture_;
}

}  // namespace pw::ui
