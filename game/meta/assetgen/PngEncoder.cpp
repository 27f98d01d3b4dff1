#include "game/meta/assetgen/PngEncoder.h"

#include <algorithm>
#include <unordered_map>

#ifdef PINWHEEL_LIBPNG
#include <png.h>
#include <zlib.h>
#endif

namespace art {

#ifdef PINWHEEL_LIBPNG
namespace {

// The pixels as PNG stores them: rows of `channels` bytes a pixel (or of
// palette indices), with the palette and its alphas for an indexed image.
struct Layout {
    int colourType = PNG_COLOR_TYPE_RGBA;
    int channels = 4;
    std::vector<uint8_t> pixels;
    std::vector<png_color> palette;
    std::vector<uint8_t> alphas;  // the first palette entries' alphas; the rest are opaque
};

// Up to 256 colours: palette indices, the colours with transparency first so
// that the tRNS chunk stops at the last of them. False for more colours.
bool indexedLayout(const pw::Image& image, Layout& out) {
    const size_t count = size_t(image.width) * size_t(image.height);
    const uint8_t* px = image.rgba.data();
    auto colourAt = [px](size_t i) {
        return uint32_t(px[i * 4]) << 24 | uint32_t(px[i * 4 + 1]) << 16 | uint32_t(px[i * 4 + 2]) << 8 |
               px[i * 4 + 3];
    };
    std::vector<uint32_t> colours;
    std::unordered_map<uint32_t, uint8_t> index;
    for (size_t i = 0; i < count; ++i) {
        if (!index.emplace(colourAt(i), 0).second) continue;
        if (colours.size() == 256) return false;
        colours.push_back(colourAt(i));
    }
    std::stable_partition(colours.begin(), colours.end(), [](uint32_t c) { return (c & 0xff) != 0xff; });
    out = Layout{PNG_COLOR_TYPE_PALETTE, 1, std::vector<uint8_t>(count), {}, {}};
    for (size_t k = 0; k < colours.size(); ++k) {
        const uint32_t c = colours[k];
        index[c] = uint8_t(k);
        out.palette.push_back({uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8)});
        if ((c & 0xff) != 0xff) out.alphas.push_back(uint8_t(c));
    }
    for (size_t i = 0; i < count; ++i) out.pixels[i] = index[colourAt(i)];
    return true;
}

// Grey when every pixel is grey, no alpha channel when every pixel is opaque.
Layout directLayout(const pw::Image& image) {
    const size_t count = size_t(image.width) * size_t(image.height);
    const uint8_t* px = image.rgba.data();
    bool opaque = true, grey = true;
    for (size_t i = 0; i < count; ++i) {
        opaque = opaque && px[i * 4 + 3] == 255;
        grey = grey && px[i * 4] == px[i * 4 + 1] && px[i * 4] == px[i * 4 + 2];
    }
    Layout out;
    out.colourType = grey ? (opaque ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_GRAY_ALPHA)
                          : (opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA);
    out.channels = (grey ? 1 : 3) + (opaque ? 0 : 1);
    out.pixels.reserve(count * size_t(out.channels));
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = px + i * 4;
        out.pixels.insert(out.pixels.end(), p, p + (grey ? 1 : 3));
        if (!opaque) out.pixels.push_back(p[3]);
    }
    return out;
}

void appendBytes(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// libpng at zlib's level 8, each row of a direct image with the
// filter that suits it; palette indices are not amounts and stay unfiltered.
// Empty on failure.
std::vector<uint8_t> write(const Layout& layout, int width, int height) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {  // libpng reports its errors by jumping back here
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, &appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, layout.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    if (!layout.alphas.empty())
        png_set_tRNS(png, info, layout.alphas.data(), int(layout.alphas.size()), nullptr);
    png_set_compression_level(png, 8);  // 9 takes twice as long for half a percent
    png_set_compression_mem_level(png, 9);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);  // smaller here than libpng's Z_FILTERED
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   layout.colourType == PNG_COLOR_TYPE_PALETTE ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_write_info(png, info);
    const size_t stride = size_t(width) * size_t(layout.channels);
    for (int y = 0; y < height; ++y) png_write_row(png, layout.pixels.data() + size_t(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::vector<uint8_t> encodePngSmall(const pw::Image& image) {
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) return {};
    std::vector<uint8_t> best = write(directLayout(image), image.width, image.height);
    if (Layout indexed; indexedLayout(image, indexed)) {
        std::vector<uint8_t> small = write(indexed, image.width, image.height);
        if (!small.empty() && (best.empty() || small.size() < best.size())) best.swap(small);
    }
    return best;
}

#else

// The web build, which ships a native build's art and never writes its own,
// has no libpng: the engine's encoder (stb's, with none of the narrowing)
// does there.
std::vector<uint8_t> encodePngSmall(const pw::Image& image) {
    return pw::encodePng(image);
}

#endif

}  // namespace art
