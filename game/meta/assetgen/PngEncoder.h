#pragma once
// PNG encoding for the art generator. The same encoder as the engine's
// (stb_image_write), kept in this optimised file of its own so that writing
// a few hundred images takes a fraction of a second even in Debug builds.

#include "engine/render/Image.h"

#include <cstdint>
#include <vector>

namespace art {

/// PNG bytes of `image` (empty when the image is empty).
std::vector<uint8_t> encodePngFast(const pw::Image& image);

}  // namespace art
