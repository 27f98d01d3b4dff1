// The 2D batch: quads are collected into one vertex array and sent with one
// draw call per run of quads sharing a texture (the atlas page counts as one
// texture). An image enters the page by one upload from its pixels in
// memory (an image drawn small by the mipmap level made from them), with
// its edge texels repeated into a margin around it, so bilinear sampling at
// its border reads what clamping to its edge would have read. GL state it changes (blend,
// depth, culling, the bound program and buffers) is the renderer's to set
// again at the start of its next frame, so drawing the UI after the scene
// leaves nothing behind that matters.

#include "engine/render/Batch2D.h"

#include "engine/render/Gl.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShelfPacker.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pw {
namespace {

// After glsl::kColoredVertexInputs; positions in pixels, y up.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
uniform vec2 uInvHalfSize;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos * uInvHalfSize - 1.0, 0.0, 1.0);
}
)";

struct Vertex {
    glm::vec2 pos, uv;
    glm::vec4 color;
};

constexpr int kMaxQuads = 16384;  // per send, so 16-bit indices reach every vertex; more are sent in several
constexpr int kRing = 3;          // batches that may still be read by the driver

constexpr int kAtlasSize = 1024;     // pixels a side of the page
constexpr int kLargestAtlased = 256;  // pixels a side of the largest image it takes
constexpr int kMargin = 2;           // repeated edge texels around each image
constexpr int kWhiteSize = 4;        // the plain-colour block, bottom-left of the page

/// Small textures copied into one page; see the top of the file.
class Atlas {
public:
    /// Where `texture` lies in the page, in page coordinates (0…1), if it
    /// is there or can be put there now.
    struct Place {
        glm::vec2 uvMin, uvSize;
    };
    /// `level` is the mipmap level copied: an image drawn small enters
    /// the page at the size of the level it would have been drawn from.
    std::optional<Place> find(const std::shared_ptr<Texture>& texture, int level) {
        if (!ensure()) return std::nullopt;
        if (!texture) return white_;
        const glm::ivec2 size = glm::max(glm::ivec2(texture->width(), texture->height()) >> level, 1);
        if (size.x > kLargestAtlased || size.y > kLargestAtlased || !texture->canGivePixels()) return std::nullopt;
        const Key key{texture.get(), level};
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            if (it->second.owner.lock() == texture) return it->second.place;
            // A texture that died left its address to this one.
            entries_.erase(it);
            stale_ = true;
        }
        const std::optional<glm::ivec2> at = packer_.place(size + 2 * kMargin);
        if (!at) {
            full_ = true;
            return std::nullopt;
        }
        // A file found unreadable only now leaves its place empty.
        if (!copyIn(*texture, level, size, *at + kMargin)) return std::nullopt;
        const Place place{glm::vec2(*at + kMargin) / float(kAtlasSize), glm::vec2(size) / float(kAtlasSize)};
        entries_.emplace(key, Entry{texture, place});
        return place;
    }

    /// Between frames: a full page that holds images no longer alive is
    /// emptied, to be filled again by what is drawn from now on.
    void tidy() {
        if (!full_) return;
        full_ = false;
        for (auto it = entries_.begin(); it != entries_.end() && !stale_; ++it)
            stale_ = it->second.owner.expired();
        if (!stale_) return;
        stale_ = false;
        entries_.clear();
        packer_.clear();
        reserveWhite();
    }

    unsigned glName() const { return texture_.get(); }
    int images() const { return int(entries_.size()); }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        Place place;
    };
    struct Key {
        const Texture* texture;
        int level;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.texture) ^ (size_t(k.level) << 1);
        }
    };

    bool ensure() {
        if (texture_.valid()) return true;
        entries_.clear();
        packer_.clear();
        full_ = stale_ = false;
        GLuint name = 0;
        glGenTextures(1, &name);
        texture_ = gl::TextureName(name);
        glBindTexture(GL_TEXTURE_2D, name);
        // Filtered without mipmaps from the start, so the driver gives the
        // page no room for them (see Texture::makeName).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const std::vector<uint8_t> white(size_t(kWhiteSize * kWhiteSize) * 4, 255);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteSize, kWhiteSize, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        reserveWhite();
        return texture_.valid();
    }

    void reserveWhite() {
        packer_.place({kWhiteSize, kWhiteSize});
        // Every corner of a plain quad samples the middle of the block.
        white_ = Place{glm::vec2(kWhiteSize * 0.5f / float(kAtlasSize)), glm::vec2(0)};
    }

    /// Writes the texture's `level` (`size` texels) to `at` in the page,
    /// with its edge rows and columns (and corner texels) repeated over the
    /// margin, in one upload from the texture's own pixels.
    bool copyIn(const Texture& source, int level, glm::ivec2 size, glm::ivec2 at) {
        const std::optional<Texture::Level> texels = source.mipLevel(level);
        if (!texels || texels->size != size) return false;
        const glm::ivec2 block = size + 2 * kMargin;
        padded_.resize(size_t(block.x) * size_t(block.y) * 4);
        for (int y = 0; y < block.y; ++y) {
            const int sy = std::clamp(y - kMargin, 0, size.y - 1);
            const uint8_t* row = texels->rgba.data() + size_t(sy) * size_t(size.x) * 4;
            uint8_t* out = padded_.data() + size_t(y) * size_t(block.x) * 4;
            for (int x = 0; x < block.x; ++x)
                std::copy_n(row + size_t(std::clamp(x - kMargin, 0, size.x - 1)) * 4, 4, out + size_t(x) * 4);
        }
        glBindTexture(GL_TEXTURE_2D, texture_.get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, at.x - kMargin, at.y - kMargin, block.x, block.y, GL_RGBA,
                        GL_UNSIGNED_BYTE, padded_.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return true;
    }

    gl::TextureName texture_;
    std::vector<uint8_t> padded_;  // the image being copied in, margin included
    ShelfPacker packer_{{kAtlasSize, kAtlasSize}};
    std::unordered_map<Key, Entry, KeyHash> entries_;
    Place white_{};
    bool full_ = false;   // an image found no room since the last tidy
    bool stale_ = false;  // an entry is known to belong to a dead texture
};

bool withinUnitSquare(const Quad2D& q) {
    const glm::vec2 lo = glm::min(q.uvMin, q.uvMax), hi = glm::max(q.uvMin, q.uvMax);
    return lo.x >= 0 && lo.y >= 0 && hi.x <= 1 && hi.y <= 1;
}

}  // namespace

struct Batch2D::Impl {
    gl::Program program;
    gl::VertexArray vao[kRing];
    gl::Buffer vbo[kRing], ibo;
    int ring = 0;
    GLint uInvHalfSize = -1, uTex = -1;
    struct Run {
        std::shared_ptr<Texture> texture;  // null: the atlas page
        unsigned name;                     // the GL texture it draws with
        size_t firstQuad, quads;
    };
    Atlas atlas;
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    glm::ivec2 size{0};
    bool active = false;
    int drawCalls = 0;

    bool ready() const { return program.valid(); }

    void create() {
        program = gl::makeProgram("Batch2D", {glsl::kColoredVertexInputs, kVertex}, {glsl::kTexturedColorFragment});
        if (!program) return;
        uInvHalfSize = glGetUniformLocation(program.get(), "uInvHalfSize");
        uTex = glGetUniformLocation(program.get(), "uTex");
        static_assert(kMaxQuads * 4 <= 65536);
        std::vector<uint16_t> idx;
        idx.reserve(size_t(kMaxQuads) * 6);
        for (unsigned q = 0; q < unsigned(kMaxQuads); ++q)
            for (unsigned k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(uint16_t(q * 4 + k));
        ibo = gl::makeBuffer();
        for (int i = 0; i < kRing; ++i) {
            vao[i] = gl::makeVertexArray();
            vbo[i] = gl::makeBuffer();
            glBindVertexArray(vao[i].get());
            glBindBuffer(GL_ARRAY_BUFFER, vbo[i].get());
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, color)));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo.get());
            if (i == 0)
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint16_t)), idx.data(),
                             GL_STATIC_DRAW);
        }
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    /// Uploads the queued quads once (into a buffer no recent call reads) and
    /// draws each run; returns the calls made.
    int send() {
        if (vertices.empty()) return 0;
        ring = (ring + 1) % kRing;
        glBindVertexArray(vao[ring].get());
        glBindBuffer(GL_ARRAY_BUFFER, vbo[ring].get());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
        int calls = 0;
        for (const Run& r : runs) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, r.name);
            glDrawElements(GL_TRIANGLES, GLsizei(r.quads * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(r.firstQuad * 6 * sizeof(uint16_t)));
            ++calls;
        }
        vertices.clear();
        runs.clear();
        return calls;
    }
};

Batch2D::Batch2D() : impl_(std::make_unique<Impl>()) {}
Batch2D::~Batch2D() = default;

void Batch2D::begin(glm::ivec2 drawableSize) {
    Impl& m = *impl_;
    m.drawCalls = 0;
    m.vertices.clear();
    m.runs.clear();
    m.active = false;
    if (!gl::hasContext()) return;
    if (!m.ready()) m.create();
    if (!m.ready()) return;
    m.atlas.tidy();
    m.active = true;
    m.size = glm::max(drawableSize, glm::ivec2(1));
    glViewport(0, 0, m.size.x, m.size.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m.program.get());
    glUniform2f(m.uInvHalfSize, 2.f / float(m.size.x), 2.f / float(m.size.y));
    glUniform1i(m.uTex, 0);
}

void Batch2D::draw(const std::shared_ptr<Texture>& texture, const Quad2D& quad) {
    Impl& m = *impl_;
    if (!m.active) return;
    if (m.vertices.size() >= size_t(kMaxQuads) * 4) m.drawCalls += m.send();
    // An image drawn at under half its size needs mipmaps to stay smooth;
    // in the page it takes the level it would be drawn from (the largest
    // that is at most twice the drawn size).
    int level = 0;
    if (texture && texture->width() > 0) {
        const float texels = std::abs(quad.uvMax.x - quad.uvMin.x) * float(texture->width());
        const float drawn = glm::length(quad.corners[1] - quad.corners[0]);
        if (drawn * 2 < texels) level = std::min(int(std::floor(std::log2(texels / std::max(drawn, 1e-3f)))), 15);
    }
    glm::vec2 uvMin = quad.uvMin, uvMax = quad.uvMax;
    std::shared_ptr<Texture> own;
    unsigned name = 0;
    std::optional<Atlas::Place> place;
    if (withinUnitSquare(quad)) place = m.atlas.find(texture, level);
    if (place) {
        name = m.atlas.glName();
        uvMin = place->uvMin + uvMin * place->uvSize;
        uvMax = place->uvMin + uvMax * place->uvSize;
    } else {
        if (level > 0) texture->useMipmaps();
        const bool usable = texture && texture->matchesContext() && texture->glName();
        own = usable ? texture : Texture::white();
        name = own ? own->glName() : 0;
    }
    if (m.runs.empty() || m.runs.back().name != name) m.runs.push_back({std::move(own), name, m.vertices.size() / 4, 0});
    ++m.runs.back().quads;
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int i = 0; i < 4; ++i) m.vertices.push_back({quad.corners[i], uvs[i], quad.color});
}

void Batch2D::drawRect(const std::shared_ptr<Texture>& texture, glm::vec2 min, glm::vec2 max, glm::vec4 color,
                       glm::vec2 uvMin, glm::vec2 uvMax) {
    Quad2D q;
    q.corners[0] = min;
    q.corners[1] = {max.x, min.y};
    q.corners[2] = max;
    q.corners[3] = {min.x, max.y};
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    q.color = color;
    draw(texture, q);
}

int Batch2D::end() {
    Impl& m = *impl_;
    if (!m.active) return 0;
    m.drawCalls += m.send();
    m.active = false;
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    return m.drawCalls;
}

int Batch2D::atlasImages() const {
    return impl_->atlas.images();
}

}  // namespace pw
