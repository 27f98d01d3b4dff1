/*
 * Tracks the current GL context by a generation number and creates the GL objects that are tied to
 * it. contextCreated gives out a new number and contextDestroyed sets it back to 0, so a Name's
 * stored number matches only while its own context is the current one. The make functions need a
 * current context. A program is compiled stage by stage and then linked; a failure at either step
 * is logged and comes back as an empty Program.
 */
#include "engine/render/Gl.h"

#include "engine/platform/base/Log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace pw::gl {
namespace {
unsigned g_current = 0;
unsigned g_generations = 0;

GLuint compile(const std::string& label, GLenum kind, Source source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, GLsizei(source.size()), source.begin(), nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char msg[1024] = {};
        glGetShaderInfoLog(s, sizeof msg - 1, nullptr, msg);
        log::error("shader {} ({}): {}", label, kind == GL_VERTEX_SHADER ? "vertex" : "fragment", msg);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

unsigned currentContext() { return g_current; }
bool hasContext() { return g_current != 0; }
// The counter is not reset by contextDestroyed: if the first context got 1, the next gets 2, and a
// Name left from the first fails valid() and skips its delete call.
unsigned contextCreated() { return g_current = ++g_generations; }
void contextDestroyed() { g_current = 0; }

void keepDriverLoaded() {
#ifndef __EMSCRIPTEN__  // a page has no driver of its own to keep
    // RTLD_NOLOAD opens only what is already loaded, and RTLD_NODELETE then keeps it mapped
    // through later dlclose calls.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero lets the walk go on to the next library.
            return 0;
        },
        nullptr);
#endif
}

void deleteBuffer(GLuint n) { glDeleteBuffers(1, &n); }
void deleteVertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
void deleteTexture(GLuint n) { glDeleteTextures(1, &n); }
void deleteProgram(GLuint n) { glDeleteProgram(n); }
void deleteFramebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }

Buffer makeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return Buffer(n);
}

VertexArray makeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return VertexArray(n);
}

Framebuffer makeFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return Framebuffer(n);
}

Program makeProgram(const std::string& label, Source vertexSource, Source fragmentSource) {
    GLuint vs = compile(label, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(label, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one attempt logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return {};
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; GL frees it with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char msg[1024] = {};
        glGetProgramInfoLog(p, sizeof msg - 1, nullptr, msg);
        log::error("shader {} (link): {}", label, msg);
        glDeleteProgram(p);
        return {};
    }
    return Program(p);
}

}  // namespace pw::gl
