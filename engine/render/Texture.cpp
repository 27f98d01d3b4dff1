#include "engine/render/Texture.h"

#include "engine/platform/base/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Image.h"

#include <set>

namespace pw {
namespace {

// Each missing or broken file is reported once, however often it is asked for.
void reportOnce(const std::string& path, const std::string& why) {
    static std::set<std::string> reported;
    if (reported.insert(path).second) log::warn("cannot load texture {}: {}", path, why);
}

}  // namespace

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, const uint8_t* rgba, bool topDown) {
    if (width <= 0 || height <= 0) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->width_ = width;
    t->height_ = height;
    if (!gl::hasContext() || !rgba) return t;

    // GL's first row is the bottom one (v = 0): top-down pixels are flipped.
    std::vector<uint8_t> flipped;
    const uint8_t* upload = rgba;
    if (topDown) {
        const size_t row = size_t(width) * 4;
        flipped.resize(row * size_t(height));
        for (int y = 0; y < height; ++y)
            std::copy_n(rgba + row * size_t(height - 1 - y), row, flipped.data() + row * size_t(y));
        upload = flipped.data();
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, upload);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    t->gl_ = name;
    t->context_ = gl::currentContext();
    return t;
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& path) {
    std::string why;
    if (!gl::hasContext()) {
        // Nothing to upload: the size is all a texture keeps here.
        const std::optional<glm::ivec2> size = pngSize(path, &why);
        if (!size) {
            reportOnce(path, why);
            return nullptr;
        }
        auto t = fromPixels(size->x, size->y, nullptr);
        if (t) t->path_ = path;
        return t;
    }
    std::optional<Image> img = decodePng(path, &why);
    if (!img) {
        reportOnce(path, why);
        return nullptr;
    }
    auto t = fromPixels(img->width, img->height, img->rgba.data(), true);
    if (t) t->path_ = path;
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

void Texture::useMipmaps() const {
    if (mipmapped_ || !gl_ || !matchesContext()) return;
    mipmapped_ = true;
    glBindTexture(GL_TEXTURE_2D, gl_);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
}

Texture::~Texture() {
    if (gl_ && context_ == gl::currentContext()) glDeleteTextures(1, &gl_);
}

}  // namespace pw

namespace pw {
bool Texture::matchesContext() const { return context_ == gl::currentContext(); }
}  // namespace pw
