#pragma once
// GLSL that more than one of the renderer's and the 2D batch's programs use.
// A program's shader is given to gl::makeProgram as pieces, which GL reads
// one after another as one source; a piece here that starts a shader carries
// the #version line. The attribute locations are those the vertex arrays
// bind: Mesh.cpp for meshes, Renderer.cpp for lines and particles,
// Batch2D.cpp for the UI.

namespace pw::glsl {

/// Starts a vertex shader over a mesh's vertex array: per vertex its
/// position, normal and uv; per instance its model matrix and the two rows
/// (aUvU, aUvV) of the 2x3 matrix that turns its uv; the camera's
/// view-projection.
inline constexpr const char* kMeshInputs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec3 aUvU;
layout(location = 8) in vec3 aUvV;
uniform mat4 uViewProj;
)";

/// Starts a vertex shader over vertices built on the CPU with a uv and a
/// colour each (lines, particles, the UI), whose main() hands both on to
/// kTexturedColorFragment. The shader declares its own aPos, at location 0.
inline constexpr const char* kColoredVertexInputs = R"(#version 300 es
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
)";

/// The texture's texel times the vertex colour.
inline constexpr const char* kTexturedColorFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace pw::glsl
