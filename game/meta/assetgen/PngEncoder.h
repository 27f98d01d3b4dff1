#pragma once
// PNG encoding for the art generator, which writes a few hundred images that
// ship with the game. libpng stores each in the narrowest form that keeps
// every pixel exactly (a palette of up to 256 colours, grey, no alpha
// channel when all is opaque), each row with the filter that suits it, at
// zlib's level 8. Kept in a file of its own, optimised even in
// Debug builds.

#include "engine/render/Image.h"

#include <cstdint>
#include <vector>

namespace art {

/// PNG bytes of `image` (empty when the image is empty); decoded, they give
/// back the same RGBA pixels.
std::vector<uint8_t> encodePngSmall(const pw::Image& image);

}  // namespace art
