/*
 * Holds a picture as RGBA pixels, a path to a PNG or a shared one-byte-per-texel coverage buffer,
 * and turns it into a GL texture when it is first needed. The factories record the size, the
 * source and the current context. glName() and useMipmaps() then go through makeName(), which
 * calls decode() to get the pixels before uploading them. Pixels read from a file are dropped
 * after the upload and decoded again on demand, so const methods change this cached state. A
 * texture works only while the context it was made under is current.
 */
#include "engine/render/Texture.h"

#include "engine/platform/base/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <set>

namespace pw {
namespace {

// Each missing or broken file is reported once, however often it is asked for.
void reportOnce(const std::string& path, const std::string& why) {
    static std::set<std::string> reported;
    // Keyed by path alone, so a second failure of the same file for another reason stays silent.
    if (reported.insert(path).second) log::warn("cannot load texture {}: {}", path, why);
}

// Rows in the other order (GL's first row is the bottom one, v = 0).
std::vector<uint8_t> flipRows(const uint8_t* rgba, int width, int height) {
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> out(row * size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba + row * size_t(height - 1 - y), row, out.data() + row * size_t(y));
    return out;
}

Texture::Level halveTexels(glm::ivec2 size, const uint8_t* rgba);

// White texels with `count` alphas, into `out`.
void whiten(const uint8_t* alpha, size_t count, std::vector<uint8_t>& out) {
    out.assign(count * 4, 255);
    for (size_t i = 0; i < count; ++i) out[i * 4 + 3] = alpha[i];
}

// As RGBA this is 64 KiB a band.
constexpr int kBandTexels = 16384;  // texels a coverage texture is uploaded by

// Works on whichever texture is bound. A null `rgba` reserves the level's storage without filling
// it.
void upload(int level, glm::ivec2 size, const uint8_t* rgba) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace

// Without pixels or a context the result knows only its size, and fromCoverage() and loadPng()
// build on that by adding their own source. Unless `topDown` is set, the first row given must be
// the bottom one.
std::shared_ptr<Texture> Texture::fromPixels(int width, int height, const uint8_t* rgba, bool topDown) {
    if (width <= 0 || height <= 0) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->width_ = width;
    t->height_ = height;
    if (!gl::hasContext() || !rgba) return t;
    t->context_ = gl::currentContext();
    if (topDown) t->pixels_ = flipRows(rgba, width, height);
    else t->pixels_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    return t;
}

std::shared_ptr<Texture> Texture::fromCoverage(int width, int height,
                                               std::shared_ptr<const std::vector<uint8_t>> alpha) {
    // The clamp to 0 keeps a negative size from turning into a huge size_t. A null `alpha` passes
    // and gives a texture with a size only.
    if (alpha && alpha->size() != size_t(std::max(width, 0)) * size_t(std::max(height, 0))) return nullptr;
    auto t = fromPixels(width, height, nullptr);
    if (!t || !gl::hasContext() || !alpha) return t;
    t->context_ = gl::currentContext();
    t->coverage_ = std::move(alpha);
    return t;
}

// Reads just the header, so a file whose body is broken still yields a texture here; the failure
// shows later, in decode().
std::shared_ptr<Texture> Texture::loadPng(const std::string& path) {
    std::string why;
    const std::optional<glm::ivec2> size = pngSize(path, &why);
    if (!size) {
        reportOnce(path, why);
        return nullptr;
    }
    auto t = fromPixels(size->x, size->y, nullptr);
    if (!t) return t;
    t->path_ = path;
    t->context_ = gl::currentContext();  // 0 headless: the size is all it keeps
    return t;
}

std::shared_ptr<Texture> Texture::white() {
    // One per context: a cached texture of a context that is gone is remade.
    static std::shared_ptr<Texture> cached;
    if (!cached || cached->context_ != gl::currentContext()) {
        const uint8_t px[4] = {255, 255, 255, 255};
        cached = fromPixels(1, 1, px);
    }
    return cached;
}

// Makes sure there is coverage or pixels to read. A failure is remembered in failed_, so a broken
// file isn't read again at every use.
bool Texture::decode() const {
    if (coverage_ || !pixels_.empty()) return true;
    if (failed_ || path_.empty() || !context_) return false;
    std::string why;
    std::optional<Image> img = decodePng(path_, &why);
    // The size has already been handed out, and flipRows() below reads width_ x height_ texels, so
    // a smaller image would be read past its end.
    if (img && (img->width != width_ || img->height != height_))
        why = fmt::format("it is {} x {} where its header said {} x {}", img->width, img->height, width_, height_);
    if (!img || !why.empty()) {
        reportOnce(path_, why);
        failed_ = true;
        return false;
    }
    pixels_ = flipRows(img->rgba.data(), width_, height_);
    return true;
}

// Answers without decoding, so for a file not read yet true is no promise that decode() will
// succeed. Testing context_ matters because headless the two contexts match as 0.
bool Texture::canGivePixels() const {
    return context_ && matchesContext() && !failed_ && (coverage_ || !pixels_.empty() || !path_.empty());
}

void Texture::dropFilePixels() const {
    // Swapping with an empty vector releases the memory, which clear() would not. Pixels without a
    // path stay, as nothing could bring them back.
    if (!path_.empty()) std::vector<uint8_t>().swap(pixels_);
}

unsigned Texture::glName() const {
    // The pixels are dropped here and not in makeName(), because useMipmaps() still needs them
    // after the upload to build the smaller levels.
    if (!gl_ && makeName()) dropFilePixels();
    return gl_;
}

bool Texture::makeName(bool mipmaps) const {
    if (gl_) return true;
    if (!context_ || !matchesContext() || !decode()) return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The filter is set before the first upload: Mesa sizes the texture's
    // storage by it, room for every mipmap level under GL's default
    // (mipmapped) filter, a third more memory than a texture drawn without
    // mipmaps uses.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (coverage_) {
        upload(0, {width_, height_}, nullptr);
        uploadCoverage();
    } else {
        upload(0, {width_, height_}, pixels_.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    gl_ = name;
    return true;
}

void Texture::uploadCoverage() const {
    // Made white a band of rows at a time: a large font's atlas is never
    // held in full as RGBA beside its GL texture.
    const int rows = std::max(1, kBandTexels / width_);
    std::vector<uint8_t> band;
    for (int y = 0; y < height_; y += rows) {
        const int n = std::min(rows, height_ - y);
        whiten(coverage_->data() + size_t(y) * size_t(width_), size_t(n) * size_t(width_), band);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width_, n, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
    }
}

bool Texture::replaceCoverage(std::shared_ptr<const std::vector<uint8_t>> alpha) {
    // Refused once smaller levels exist in GL or were handed out by mipLevel(), since those would
    // still show the old coverage. On false nothing has changed.
    if (!coverage_ || !gl_ || mipmapped_ || leveled_ || !matchesContext() || !alpha ||
        alpha->size() != coverage_->size())
        return false;
    coverage_ = std::move(alpha);
    glBindTexture(GL_TEXTURE_2D, gl_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadCoverage();
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void Texture::useMipmaps() const {
    // decode() is asked again because an earlier glName() may have made the texture and dropped
    // the file's pixels.
    if (mipmapped_ || !makeName(true) || !decode()) return;
    mipmapped_ = true;
    glBindTexture(GL_TEXTURE_2D, gl_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Made here rather than by glGenerateMipmap: the software driver
    // compiles a shader for each mipmap blit, which cost more than this.
    glm::ivec2 size{width_, height_};
    std::vector<uint8_t> scratch;
    Level level;
    for (int i = 1; size != glm::ivec2(1); ++i) {
        // Each level is made from the one before, down to 1 x 1: 5 x 3 gives 2 x 1, then 1 x 1.
        level = halveTexels(size, i == 1 ? texels(scratch) : level.rgba.data());
        upload(i, level.size, level.rgba.data());
        size = level.size;
    }
    // Needed when the texture was first made by glName(), with the plain linear filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    dropFilePixels();
}

std::optional<Texture::Level> Texture::mipLevel(int level) const {
    if (level < 0 || !matchesContext() || !decode()) return std::nullopt;
    leveled_ = true;
    Level out{{width_, height_}, {}};
    if (coverage_) texels(out.rgba);
    else if (path_.empty()) out.rgba = pixels_;
    else out.rgba.swap(pixels_);  // read again from the file when next needed
    // A level past the last one gives the 1 x 1 level.
    for (int i = 0; i < level && out.size != glm::ivec2(1); ++i) out = halve(out);
    return out;
}

// Call decode() first. For coverage the pointer is into `scratch`, so it lasts only as long as
// that buffer is left alone.
const uint8_t* Texture::texels(std::vector<uint8_t>& scratch) const {
    if (!coverage_) return pixels_.data();
    whiten(coverage_->data(), coverage_->size(), scratch);
    return scratch.data();
}

Texture::Level Texture::halve(const Level& source) {
    return halveTexels(source.size, source.rgba.data());
}

namespace {

Texture::Level halveTexels(glm::ivec2 from, const uint8_t* s) {
    const glm::ivec2 to = glm::max(from / 2, 1);
    Texture::Level out{to, std::vector<uint8_t>(size_t(to.x) * size_t(to.y) * 4)};
    // Where each texel's centre falls in the level above, in 1/256 texels.
    auto spot = [](int i, int toSize, int fromSize) {
        // Halving 4 texels puts the first centre at 0.5, stored as 128: an even mix of texels 0
        // and 1. Going from 5 to 2 gives 0.75 and 3.25, so odd sizes are weighted instead of
        // losing a texel.
        const float at = (float(i) + 0.5f) / float(toSize) * float(fromSize) - 0.5f;
        return int(std::lround(at * 256.f));
    };
    // Adding 128 rounds to nearest: halfway from 0 to 255 gives 128.
    auto lerp = [](int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); };
    for (int y = 0; y < to.y; ++y) {
        const int sy = spot(y, to.y, from.y), wy = sy & 255;
        // The clamp makes a side of one texel blend with itself.
        const int y0 = std::min(sy >> 8, from.y - 1), y1 = std::min(y0 + 1, from.y - 1);
        for (int x = 0; x < to.x; ++x) {
            const int sx = spot(x, to.x, from.x), wx = sx & 255;
            const int x0 = std::min(sx >> 8, from.x - 1), x1 = std::min(x0 + 1, from.x - 1);
            const uint8_t* p00 = s + (size_t(y0) * size_t(from.x) + size_t(x0)) * 4;
            const uint8_t* p10 = s + (size_t(y0) * size_t(from.x) + size_t(x1)) * 4;
            const uint8_t* p01 = s + (size_t(y1) * size_t(from.x) + size_t(x0)) * 4;
            const uint8_t* p11 = s + (size_t(y1) * size_t(from.x) + size_t(x1)) * 4;
            uint8_t* d = out.rgba.data() + (size_t(y) * size_t(to.x) + size_t(x)) * 4;
            for (int c = 0; c < 4; ++c)
                d[c] = uint8_t(lerp(lerp(p00[c], p10[c], wx), lerp(p01[c], p11[c], wx), wy));
        }
    }
    return out;
}

}  // namespace

Texture::~Texture() {
    // In another context the same number could name someone else's texture, so it is deleted only
    // under its own.
    if (gl_ && context_ == gl::currentContext()) glDeleteTextures(1, &gl_);
}

bool Texture::matchesContext() const {
    return context_ == gl::currentContext();
}

}  // namespace pw
