#pragma once
// A GL texture (RGBA8). Textures are shared by reference (std::shared_ptr);
// game code loads them by asset path through Assets. Mipmaps are made the
// first time the 3D renderer draws with a texture: UI images, drawn about
// 1:1, never pay for them. Without a GL context (headless) a Texture keeps
// only its size, so game code runs the same with or without graphics; a PNG
// is then only read as far as its header.

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pw {

class Texture {
public:
    /// From RGBA8 pixels, rows bottom-up or top-down as `topDown` says.
    static std::shared_ptr<Texture> fromPixels(int width, int height, const uint8_t* rgba, bool topDown = true);
    /// Decodes a PNG file; nullptr (and one log line naming the path) when it cannot.
    static std::shared_ptr<Texture> loadPng(const std::string& path);
    /// A 1 × 1 white texture.
    static std::shared_ptr<Texture> white();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    unsigned glName() const { return gl_; }  // 0 without graphics
    const std::string& sourcePath() const { return path_; }
    /// Makes the mipmaps and samples them from now on (once; the 3D renderer
    /// calls it before drawing with the texture).
    void useMipmaps() const;
    /// True when the GL name belongs to the current context (or, headless, when
    /// there is neither): a cache holding the texture across contexts reloads it.
    bool matchesContext() const;

private:
    Texture() = default;
    int width_ = 0, height_ = 0;
    unsigned gl_ = 0;
    unsigned context_ = 0;  // the GL context gl_ belongs to
    mutable bool mipmapped_ = false;
    std::string path_;
};

}  // namespace pw
