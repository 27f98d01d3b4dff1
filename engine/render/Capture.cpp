#include "engine/render/Capture.h"

#include "engine/platform/base/Log.h"
#include "engine/render/Gl.h"

#include <SDL.h>

#include <algorithm>

namespace pw {

Image captureScreen() {
    Image img;
    if (!gl::hasContext()) return img;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The whole drawable, whatever part of it the last viewport covered.
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0) {
        GLint vp[4] = {};
        glGetIntegerv(GL_VIEWPORT, vp);
        w = vp[0] + vp[2];
        h = vp[1] + vp[3];
    }
    img.width = w;
    img.height = h;
    if (img.width <= 0 || img.height <= 0) return {};
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL's rows start at the bottom; images start at the top.
    const size_t row = size_t(img.width) * 4;
    for (int y = 0; y < img.height / 2; ++y)
        std::swap_ranges(img.rgba.begin() + std::ptrdiff_t(row * size_t(y)),
                         img.rgba.begin() + std::ptrdiff_t(row * size_t(y + 1)),
                         img.rgba.begin() + std::ptrdiff_t(row * size_t(img.height - 1 - y)));
    // The screen is opaque, whatever blending left in the alpha channel.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool captureScreenPng(const std::string& path) {
    Image img = captureScreen();
    if (img.empty()) {
        log::error("cannot capture the screen to {}: nothing is drawn (no graphics)", path);
        return false;
    }
    return writePngAtomic(img, path);
}

}  // namespace pw
