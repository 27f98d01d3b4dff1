#pragma once
// Thin RAII wrappers over the GL ES 3.0 objects the renderer and the 2D batch
// use, and the notion of "the current context". The platform back end tells
// us when it makes a context current and when it destroys it; every GL object
// remembers the context it was made in, so an object outliving its context
// (a texture cached past a test's window) is forgotten instead of deleting a
// name that may by then belong to something else.

#include <GLES3/gl3.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace pw::gl {

/// The generation of the current context; 0 when there is none (headless).
unsigned currentContext();
bool hasContext();
/// Called by the platform back end after making a new context current.
unsigned contextCreated();
/// Called by the platform back end before destroying its context.
void contextDestroyed();
/// Keeps Mesa's driver (dri/*.so), loaded with the first context, loaded
/// after the display closes: every new window then skips reloading it
/// (tests open many), and its own allocations stay attributable to it in
/// leak reports (tests/lsan.supp names it). Call with a context current.
void keepDriverLoaded();

/// One GL name of some kind, deleted with `Deleter` while its context lives.
template <void (*Deleter)(GLuint)>
class Name {
public:
    Name() = default;
    explicit Name(GLuint name) : name_(name), context_(currentContext()) {}
    ~Name() { reset(); }
    Name(Name&& o) noexcept : name_(std::exchange(o.name_, 0)), context_(o.context_) {}
    Name& operator=(Name&& o) noexcept {
        if (this != &o) {
            reset();
            name_ = std::exchange(o.name_, 0);
            context_ = o.context_;
        }
        return *this;
    }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    /// True when made in the context that is current now.
    bool valid() const { return name_ != 0 && context_ == currentContext(); }
    void reset() {
        if (name_ && context_ == currentContext()) Deleter(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
    unsigned context_ = 0;
};

void deleteBuffer(GLuint n);
void deleteVertexArray(GLuint n);
void deleteTexture(GLuint n);
void deleteProgram(GLuint n);
void deleteFramebuffer(GLuint n);

using Buffer = Name<deleteBuffer>;
using VertexArray = Name<deleteVertexArray>;
using TextureName = Name<deleteTexture>;
using Program = Name<deleteProgram>;
using Framebuffer = Name<deleteFramebuffer>;

Buffer makeBuffer();
VertexArray makeVertexArray();
Framebuffer makeFramebuffer();
/// Compiles and links; on failure logs the compiler's message naming `label`
/// and returns an empty program. Each shader's source may come in pieces
/// (a shared start, then its own part), read in order as one text.
using Source = std::initializer_list<const char*>;
Program makeProgram(const std::string& label, Source vertexSource, Source fragmentSource);

}  // namespace pw::gl
