// The 2D batch: quads are collected into one vertex array and sent with one
// draw call per run of quads sharing a texture. GL state it changes (blend,
// depth, culling, the bound program and buffers) is the renderer's to set
// again at the start of its next frame, so drawing the UI after the scene
// leaves nothing behind that matters.

#include "engine/render/Batch2D.h"

#include "engine/render/Gl.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <vector>

namespace pw {
namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uInvHalfSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos * uInvHalfSize - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

struct Vertex {
    glm::vec2 pos, uv;
    glm::vec4 color;
};

constexpr int kMaxQuads = 16384;  // per send; more are sent in several
constexpr int kRing = 3;          // batches that may still be read by the driver

}  // namespace

struct Batch2D::Impl {
    gl::Program program;
    gl::VertexArray vao[kRing];
    gl::Buffer vbo[kRing], ibo;
    int ring = 0;
    GLint uInvHalfSize = -1, uTex = -1;
    struct Run {
        std::shared_ptr<Texture> texture;
        size_t firstQuad, quads;
    };
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    glm::ivec2 size{0};
    bool active = false;
    int drawCalls = 0;

    bool ready() const { return program.valid(); }

    void create() {
        program = gl::makeProgram("Batch2D", kVertex, kFragment);
        if (!program) return;
        uInvHalfSize = glGetUniformLocation(program.get(), "uInvHalfSize");
        uTex = glGetUniformLocation(program.get(), "uTex");
        std::vector<uint32_t> idx;
        idx.reserve(size_t(kMaxQuads) * 6);
        for (uint32_t q = 0; q < uint32_t(kMaxQuads); ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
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
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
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
            const bool usable = r.texture && r.texture->glName() && r.texture->matchesContext();
            const std::shared_ptr<Texture>& tex = usable ? r.texture : Texture::white();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex ? tex->glName() : 0);
            glDrawElements(GL_TRIANGLES, GLsizei(r.quads * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(r.firstQuad * 6 * sizeof(uint32_t)));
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
    const unsigned name = texture ? texture->glName() : 0;
    // An image drawn at under half its size needs mipmaps to stay smooth.
    if (texture && texture->width() > 0) {
        const float texels = std::abs(quad.uvMax.x - quad.uvMin.x) * float(texture->width());
        if (glm::length(quad.corners[1] - quad.corners[0]) * 2 < texels) texture->useMipmaps();
    }
    if (m.runs.empty() || (m.runs.back().texture ? m.runs.back().texture->glName() : 0) != name)
        m.runs.push_back({texture, m.vertices.size() / 4, 0});
    ++m.runs.back().quads;
    const glm::vec2 uvs[4] = {quad.uvMin, {quad.uvMax.x, quad.uvMin.y}, quad.uvMax, {quad.uvMin.x, quad.uvMax.y}};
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

}  // namespace pw
