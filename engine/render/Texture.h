#pragma once
// A GL texture (RGBA8). Textures are shared by reference (std::shared_ptr);
// game code loads them by asset path through Assets.
//
// A texture keeps its pixels in memory, rows bottom-up as GL stores them,
// and makes its GL texture only when something asks for its GL name: the
// UI draws small images from the 2D batch's atlas page, copied from these
// pixels, so an image only ever drawn there never has a texture of its own.
// A PNG is decoded the first time its pixels are needed; until then only
// its header has been read (so a screen's images cost nothing until the
// screen is drawn). Mipmaps are made on the CPU, the first time the 3D
// renderer draws with a texture or the UI draws one shrunk.
//
// Without a GL context (headless) a texture keeps only its size, so game
// code runs the same with or without graphics.

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pw {

class Texture {
public:
    /// From RGBA8 pixels, rows bottom-up or top-down as `topDown` says.
    static std::shared_ptr<Texture> fromPixels(int width, int height, const uint8_t* rgba, bool topDown = true);
    /// White, with `alpha` (one byte a texel, rows bottom-up) as its
    /// coverage: a font's glyphs. The bytes are shared with their maker
    /// rather than copied, and the maker leaves them as they are from now on
    /// (a font adding glyphs writes them into a copy of its own, and hands
    /// that over with replaceCoverage or to a new texture).
    static std::shared_ptr<Texture> fromCoverage(int width, int height,
                                                 std::shared_ptr<const std::vector<uint8_t>> alpha);
    /// Reads a PNG file's header; nullptr (and one log line naming the path)
    /// when it cannot. The pixels are decoded when first needed; a file whose
    /// pixels then prove unreadable is reported the same way and draws as
    /// if it had no texture.
    static std::shared_ptr<Texture> loadPng(const std::string& path);
    /// A coverage texture drawn only from its own GL texture (made, without
    /// mipmaps, and its pixels never handed out by mipLevel) takes `alpha`,
    /// of the same size, in place of its coverage, written into that GL
    /// texture: a large font adding glyphs keeps one texture rather than
    /// making a new one each time. False, and nothing changed, otherwise.
    bool replaceCoverage(std::shared_ptr<const std::vector<uint8_t>> alpha);
    /// A 1 × 1 white texture.
    static std::shared_ptr<Texture> white();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// The GL texture, made from the pixels on first use; 0 without
    /// graphics or when the pixels could not be read.
    unsigned glName() const;
    const std::string& sourcePath() const { return path_; }
    /// Gives the GL texture its mipmaps and samples them from now on (once;
    /// the 3D renderer calls it before drawing with the texture).
    void useMipmaps() const;
    /// True when the GL name belongs to the current context (or, headless, when
    /// there is neither): a cache holding the texture across contexts reloads it.
    bool matchesContext() const;

    /// One mipmap level's texels, rows bottom-up.
    struct Level {
        glm::ivec2 size{0};
        std::vector<uint8_t> rgba;
    };
    /// Mipmap level `level` (0 is the image itself), each level made from
    /// the one above as a GL driver's own mipmaps are; nullopt without
    /// pixels (headless, or a file that could not be read).
    std::optional<Level> mipLevel(int level) const;
    /// False headless, for a texture made without pixels, or once its file
    /// has proven unreadable; reads nothing.
    bool canGivePixels() const;

    /// The next mipmap level of `source`: each texel the bilinear sample at
    /// its centre, with the 8-bit weights Mesa's software driver uses, so the
    /// levels match the ones glGenerateMipmap made there.
    static Level halve(const Level& source);

private:
    Texture() = default;
    bool decode() const;
    /// Level 0 as RGBA, written into `scratch` when the texture holds coverage.
    const uint8_t* texels(std::vector<uint8_t>& scratch) const;
    /// Makes the GL texture from level 0, with room for the mipmap levels
    /// when `mipmaps` says they follow.
    bool makeName(bool mipmaps = false) const;
    void uploadCoverage() const;  // into the bound GL texture
    void dropFilePixels() const;
    int width_ = 0, height_ = 0;
    mutable unsigned gl_ = 0;
    unsigned context_ = 0;  // the GL context this texture belongs to
    mutable bool mipmapped_ = false;
    mutable bool leveled_ = false;         // mipLevel has handed out its pixels
    mutable bool failed_ = false;          // the file's pixels could not be read
    // Level 0, rows bottom-up. A texture read from a file keeps them only
    // until its GL texture or the atlas page has them, and reads the file
    // again if they are needed after that.
    mutable std::vector<uint8_t> pixels_;
    std::shared_ptr<const std::vector<uint8_t>> coverage_;  // in place of pixels_, from fromCoverage
    std::string path_;                     // the PNG still to decode, if any
};

}  // namespace pw
