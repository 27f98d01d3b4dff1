/*
 * Reads PNG files into RGBA images and writes images back through stb, whose implementation is
 * compiled here. Decoding and the header-only size query share one explanation of failure. Writing
 * encodes the whole image in memory first, puts the bytes in a temporary file and renames it over
 * the target, so a failure along the way leaves the old target in place.
 */
#include "engine/render/Image.h"

#include "engine/platform/base/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace pw {

namespace {
// Why stb_image could not read the file just tried.
std::string whyUnreadable(const std::string& path) {
    // With the error code, exists() reports trouble as false instead of throwing. The reason stb
    // gives is that of its latest failure, so this must be called straight after the failed call.
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? std::string("not a readable PNG (") + stbi_failure_reason() + ")"
                                             : std::string("no such file");
}
}  // namespace

std::optional<Image> decodePng(const std::string& path, std::string* error) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for four channels whatever the file holds, so a grey or RGB picture also arrives
    // as RGBA, with alpha 255.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = whyUnreadable(path);
        return std::nullopt;
    }
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return img;
}

std::optional<glm::ivec2> pngSize(const std::string& path, std::string* error) {
    int w = 0, h = 0, n = 0;
    if (!stbi_info(path.c_str(), &w, &h, &n) || w <= 0 || h <= 0) {
        if (error) *error = whyUnreadable(path);
        return std::nullopt;
    }
    return glm::ivec2(w, h);
}

std::vector<uint8_t> encodePng(const Image& image) {
    std::vector<uint8_t> out;
    // stb reads width * height * 4 bytes without knowing how long the vector is, so a shorter
    // buffer is refused here.
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) return out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // Bytes are appended, so the result is right however many pieces stb delivers them in.
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            auto* bytes = static_cast<const uint8_t*>(data);
            v->insert(v->end(), bytes, bytes + size);
        },
        &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

bool writePngAtomic(const Image& image, const std::string& path) {
    const std::vector<uint8_t> bytes = encodePng(image);
    if (bytes.empty()) {
        log::error("cannot write {}: the image is empty", path);
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    // The result is not checked here: if the directory is still missing, opening the temporary
    // file fails and is logged below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing brings out late errors such as a full disk while they can still be reported. A
        // failed open also ends in the check below, and the block closes the file before the
        // rename.
        f.flush();
        if (!f) {
            log::error("cannot write {}: {}", tmp, std::strerror(errno));
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        log::error("cannot write {}: {}", path, ec.message());
        // This reuses ec, so the log line above has to come first or the reason for the failed
        // rename is lost.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace pw
