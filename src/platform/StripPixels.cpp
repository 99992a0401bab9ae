#include "StripPixels.hpp"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <cstdint>
#include <map>
#include <utility>

#ifndef APIENTRY
#define APIENTRY
#endif

namespace {
// Framebuffer objects (GL 3.0, or the ARB's extension before it), asked of the context by name.
constexpr GLenum readFramebuffer = 0x8CA8;     // GL_READ_FRAMEBUFFER
constexpr GLenum readBinding = 0x8CAA;         // GL_READ_FRAMEBUFFER_BINDING
constexpr GLenum colourAttachment = 0x8CE0;    // GL_COLOR_ATTACHMENT0
constexpr GLenum framebufferComplete = 0x8CD5; // GL_FRAMEBUFFER_COMPLETE
constexpr GLenum inWindowOrder = 0x80E1;       // GL_BGRA
constexpr GLenum clampToEdge = 0x812F;         // GL_CLAMP_TO_EDGE

struct FramebufferCalls {
    void(APIENTRY* generate)(GLsizei, GLuint*) = nullptr;
    void(APIENTRY* bind)(GLenum, GLuint) = nullptr;
    void(APIENTRY* attach)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
    GLenum(APIENTRY* status)(GLenum) = nullptr;
    void(APIENTRY* blit)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                         GLenum) = nullptr;
    bool present() const { return generate && bind && attach && status && blit; }
};

template <typename Call> void lookUp(Call& call, const char* name) {
    call = reinterpret_cast<Call>(sf::Context::getFunction(name));
}

// Looked up once, with a context active: every context of the display gives the same ones.
const FramebufferCalls& framebufferCalls() {
    static const FramebufferCalls calls = [] {
        FramebufferCalls found;
        if (!sf::Context::isExtensionAvailable("GL_ARB_framebuffer_object"))
            return found;
        lookUp(found.generate, "glGenFramebuffers");
        lookUp(found.bind, "glBindFramebuffer");
        lookUp(found.attach, "glFramebufferTexture2D");
        lookUp(found.status, "glCheckFramebufferStatus");
        lookUp(found.blit, "glBlitFramebuffer");
        return found;
    }();
    return calls;
}

// A framebuffer to read each picture through, in each context: GL does not share them. A
// picture's GL name may be given again once it is gone, so the picture's own number is kept
// with it too; a context's framebuffers go with the context.
struct Reader {
    sf::Uint64 picture = 0;
    GLuint framebuffer = 0;
};
std::map<std::pair<sf::Uint64, GLuint>, Reader> readers;

GLuint readerFor(const sf::Texture& picture, const FramebufferCalls& gl) {
    const GLuint name = picture.getNativeHandle();
    Reader& reader = readers[std::make_pair(sf::Context::getActiveContextId(), name)];
    const sf::Uint64 number = reinterpret_cast<std::uintptr_t>(&picture);
    if (reader.framebuffer != 0 && reader.picture == number)
        return reader.framebuffer;
    if (reader.framebuffer == 0)
        gl.generate(1, &reader.framebuffer);
    reader.picture = number;
    gl.bind(readFramebuffer, reader.framebuffer);
    gl.attach(readFramebuffer, colourAttachment, GL_TEXTURE_2D, name, 0);
    if (gl.status(readFramebuffer) != framebufferComplete)
        reader.picture = 0;
    return reader.picture ? reader.framebuffer : 0;
}
} // namespace

void repeatAcrossOnly(const sf::Texture& texture) {
    if (!texture.isRepeated())
        return;
    // Textures are shared by every context SFML makes. Where none is active, one of our own is
    // made once, in about 25 ms, and kept to the end: made at each call it would cost that much.
    static sf::Context* own = nullptr;
    const bool borrowed = !sf::Context::getActiveContext();
    if (borrowed && !own)
        own = new sf::Context;
    if (borrowed)
        own->setActive(true);
    sf::Texture::bind(&texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clampToEdge);
    sf::Texture::bind(nullptr);
    if (borrowed)
        own->setActive(false);
}

void layOutAsWindow(const sf::Texture& texture) {
    const sf::Vector2u size = texture.getSize();
    // Bound by GL alone and the binding put back: SFML keeps track of what it has bound.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(size.x),
                 static_cast<GLsizei>(size.y), 0, inWindowOrder, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

bool copyPixels(const sf::Texture& picture, const sf::IntRect& from, sf::Vector2i to,
                unsigned targetHeight) {
    const FramebufferCalls& gl = framebufferCalls();
    if (!gl.present())
        return false;
    GLint reading = 0;
    glGetIntegerv(readBinding, &reading);
    const GLuint reader = readerFor(picture, gl);
    if (reader == 0) {
        gl.bind(readFramebuffer, static_cast<GLuint>(reading));
        return false;
    }
    gl.bind(readFramebuffer, reader);
    // The picture's rows top first, as drawn upside down; the target's counted from the bottom,
    // so its rectangle is given upside down: the renderer, which keeps both top first, then
    // copies the rows as they lie.
    const GLint height = static_cast<GLint>(targetHeight);
    gl.blit(from.left, from.top, from.left + from.width, from.top + from.height, to.x,
            height - to.y, to.x + from.width, height - to.y - from.height, GL_COLOR_BUFFER_BIT,
            GL_NEAREST);
    gl.bind(readFramebuffer, static_cast<GLuint>(reading));
    return true;
}
