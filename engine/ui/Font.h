#pragma once
// Text rasterising: DejaVu Sans opened once with SDL2_ttf (and once bold),
// each Font one pixel size of it, its
// glyphs rendered on first use into one atlas of coverage that becomes a
// white Texture, the coverage its alpha, for the 2D batch. Layout handles UTF-8, kerning,
// line breaks ("\n") and the nine alignments; it works without a display or
// a GL context (TTF needs no video), so text can be measured headless.

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace pw::ui {

/// One opened font file, shared by every size of it: the face is set to
/// the size of whichever Font asks next (each opened face costs FreeType
/// and HarfBuzz about 150 KB, and a screen fitting a label tries several
/// sizes).
struct FontFace {
    _TTF_Font* face = nullptr;
    int pixelSize = 0;  // the size it is set to now
    ~FontFace();
    /// The face at `size`, set to it if it is at another.
    _TTF_Font* at(int size);
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Code points of UTF-8 text; each malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

/// One glyph's quad: pixels (y up) relative to the layout's coordinates,
/// and its place in the atlas texture.
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

class Font {
  public:
    /// The game's font at `pixelSize` (clamped to 1…512), shared by all
    /// texts; nullptr, logged once, when the font file cannot be opened.
    static std::shared_ptr<Font> get(int pixelSize, bool bold = false);
    /// The font file (DejaVu Sans from fonts-dejavu-core unless changed).
    static void setPath(std::string path);
    static const std::string& path();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return pixelSize_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }  // negative: below the baseline
    int lineSkip() const { return lineSkip_; }

    /// Width of the widest line and height of all lines, in pixels. With a
    /// `wrapWidth` (pixels, 0 for none), lines are first broken as layout()
    /// breaks them.
    glm::vec2 measure(std::string_view utf8, float lineSpacing = 1, float wrapWidth = 0);
    /// The glyphs of `utf8` placed in the box [boxMin, boxMax] (pixels, y up)
    /// by `anchor`; text larger than the box overflows it. With `wrap`, a
    /// line wider than the box is broken at spaces into lines that fit (a
    /// single word wider than the box keeps a line of its own).
    std::vector<GlyphQuad> layout(std::string_view utf8, glm::vec2 boxMin, glm::vec2 boxMax,
                                  TextAnchor anchor, float lineSpacing = 1, bool wrap = false);
    /// The same into `out` (cleared first), reusing its storage.
    void layout(std::vector<GlyphQuad>& out, std::string_view utf8, glm::vec2 boxMin, glm::vec2 boxMax,
                TextAnchor anchor, float lineSpacing = 1, bool wrap = false);
    /// Tells this font from any other made before or after it, also one made
    /// later at the same address (a cached layout names its font by this).
    uint64_t serial() const { return serial_; }

    /// The atlas as a texture, remade after glyphs were added (or when the
    /// GL context changed).
    const std::shared_ptr<Texture>& texture();
    glm::ivec2 atlasSize() const { return atlasSize_; }
    /// Coverage, one byte a texel, rows bottom-up: the texture is white
    /// with it as alpha.
    const std::vector<uint8_t>& atlasCoverage() const { return *atlas_; }
    size_t glyphCount() const { return glyphs_.size(); }

  private:
    struct Glyph {
        glm::ivec2 atlas{0}, size{0};  // ink box in the atlas (top-down), empty for blanks
        glm::ivec2 offset{0};          // ink box's left and top relative to the pen on the baseline
        int advance = 0;
    };
    Font(std::shared_ptr<FontFace> face, int pixelSize);
    _TTF_Font* face() const { return face_->at(pixelSize_); }
    const Glyph& glyph(char32_t c);
    void place(Glyph& g, const uint8_t* rgba, int pitch, int x0, int y0, int w, int h);
    int kerning(char32_t previous, char32_t c) const;
    float lineWidth(const std::u32string& line);
    /// The lines of `utf8`, each broken at spaces to at most `wrapWidth`
    /// pixels when that is above 0.
    std::vector<std::u32string> lines(std::string_view utf8, float wrapWidth);

    std::shared_ptr<FontFace> face_;
    // Kerning by pair of code points, asked for by every layout: kept, so
    // laying out does not set the shared face to this size again.
    mutable std::map<std::pair<char32_t, char32_t>, int> kerning_;
    uint64_t serial_ = 0;
    int pixelSize_, ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    std::map<char32_t, Glyph> glyphs_;
    // Shared with the textures made from it rather than copied into each:
    // glyphs added after a texture was made go into a copy, so every
    // texture keeps the pixels it was made with.
    std::shared_ptr<std::vector<uint8_t>> atlas_;
    glm::ivec2 atlasSize_{0};
    glm::ivec2 shelf_{1, 1};  // next free place on the current shelf
    int shelfHeight_ = 0;
    bool dirty_ = true;
    unsigned textureContext_ = 0;
    std::shared_ptr<Texture> texture_;
};

}  // namespace pw::ui
