#pragma once
// RGBA8 images in memory, rows top-down, and their PNG encoding: decoding
// asset files, encoding screen captures. Writes are atomic (a temporary file
// renamed over the target), so a reader never sees half a PNG.

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pw {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, first row at the top

    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y), y counted from the top.
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

/// Decodes a PNG file; std::nullopt and `error` says why when it cannot.
std::optional<Image> decodePng(const std::string& path, std::string* error = nullptr);
/// The width and height a PNG file states in its header, without decoding it.
std::optional<glm::ivec2> pngSize(const std::string& path, std::string* error = nullptr);
/// PNG bytes of an image (empty on failure).
std::vector<uint8_t> encodePng(const Image& image);
/// Writes `image` to `path` as PNG via "path.tmp" and a rename. False (and a
/// log line naming the path) when it cannot.
bool writePngAtomic(const Image& image, const std::string& path);

}  // namespace pw
