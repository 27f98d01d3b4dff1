// colourvision: a picture as players with colour blindness see it, by the
// simulation the palette checks use (ColourVision.h).
//   colourvision IN.png OUT.png [KIND]   KIND: protanopia, deuteranopia, tritanopia
//                                        or all (default): the picture as each
//                                        of the four visions sees it, in a row
#include "engine/render/Image.h"
#include "game/core/ColourVision.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using ColourVision::Vision;

std::optional<Vision> visionNamed(const std::string& name) {
    for (Vision v : ColourVision::kVisions)
        if (ColourVision::name(v) == name) return v;
    return std::nullopt;
}

/// `image` as `vision` sees it, drawn into `out` at column offset `x0`.
void simulateInto(const pw::Image& image, Vision vision, pw::Image& out, int x0) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            const glm::vec3 seen =
                ColourVision::simulate(glm::vec3(p[0], p[1], p[2]) / 255.f, vision);
            uint8_t* q = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x0 + x)) * 4];
            for (int c = 0; c < 3; ++c) q[c] = uint8_t(std::lround(seen[c] * 255.f));
            q[3] = p[3];
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: colourvision IN.png OUT.png [protanopia|deuteranopia|tritanopia|all]\n");
        return 2;
    }
    const std::string kind = argc == 4 ? argv[3] : "all";
    std::vector<Vision> visions;
    if (kind == "all") {
        visions.assign(ColourVision::kVisions.begin(), ColourVision::kVisions.end());
    } else if (auto v = visionNamed(kind)) {
        visions.push_back(*v);
    } else {
        std::fprintf(stderr, "colourvision: unknown kind \"%s\"\n", kind.c_str());
        return 2;
    }
    std::string why;
    const std::optional<pw::Image> image = pw::decodePng(argv[1], &why);
    if (!image) {
        std::fprintf(stderr, "colourvision: %s\n", why.c_str());
        return 1;
    }
    pw::Image out;
    out.width = image->width * int(visions.size());
    out.height = image->height;
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    for (size_t k = 0; k < visions.size(); ++k) simulateInto(*image, visions[k], out, int(k) * image->width);
    return pw::writePngAtomic(out, argv[2]) ? 0 : 1;
}
