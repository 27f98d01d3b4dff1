#include "game/meta/assetgen/PngEncoder.h"

// A private copy of the encoder (static functions only, so it cannot clash
// with the engine's).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace art {

std::vector<uint8_t> encodePngFast(const pw::Image& image) {
    // One filter for every row (Paeth) instead of trying all five: a little
    // larger, several times quicker.
    stbi_write_force_png_filter = 4;
    stbi_write_png_compression_level = 5;
    std::vector<uint8_t> out;
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) return out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            auto* bytes = static_cast<const uint8_t*>(data);
            v->insert(v->end(), bytes, bytes + size);
        },
        &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

}  // namespace art
