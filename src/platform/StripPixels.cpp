#include "StripPixels.hpp"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <map>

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

// A framebuffer to read pictures through, in each context: GL does not share them, and a
// context's go with it. The picture is attached for each copy only: one still attached would be
// kept by it after the game lets it go, and one made anew may be given the name it had.
std::map<sf::Uint64, GLuint> readers;

GLuint readerFor(const sf::Texture& picture, const FramebufferCalls& gl) {
    GLuint& reader = readers[sf::Context::getActiveContextId()];
    if (reader == 0)
        gl.generate(1, &reader);
    gl.bind(readFramebuffer, reader);
    gl.attach(readFramebuffer, colourAttachment, GL_TEXTURE_2D, picture.getNativeHandle(), 0);
    return gl.status(readFramebuffer) == framebufferComplete ? reader : 0;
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

bool sampledThroughMipmap(const sf::Texture& texture) {
    if (sf::Context::getActiveContextId() == 0)
        return false;
    // Bound by GL alone and the binding put back: SFML keeps track of what it has bound.
    GLint bound = 0, filter = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return filter != GL_NEAREST && filter != GL_LINEAR;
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
    if (readerFor(picture, gl) == 0) {
        gl.attach(readFramebuffer, colourAttachment, GL_TEXTURE_2D, 0, 0);
        gl.bind(readFramebuffer, static_cast<GLuint>(reading));
        return false;
    }
    // The picture's rows top first, as drawn upside down; the target's counted from the bottom,
    // so its rectangle is given upside down: the renderer, which keeps both top first, then
    // copies the rows as they lie.
    const GLint height = static_cast<GLint>(targetHeight);
    gl.blit(from.left, from.top, from.left + from.width, from.top + from.height, to.x,
            height - to.y, to.x + from.width, height - to.y - from.height, GL_COLOR_BUFFER_BIT,
            GL_NEAREST);
    gl.attach(readFramebuffer, colourAttachment, GL_TEXTURE_2D, 0, 0);
    gl.bind(readFramebuffer, static_cast<GLuint>(reading));
    return true;
}
