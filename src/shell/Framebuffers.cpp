/*
 * Gives the strip copying its GL groundwork: the framebuffer calls, a framebuffer to read a
 * texture through, textures in the window's byte order, and the clipping of a box to what can be
 * drawn. All but the clipping need an active context. framebufferFor goes through framebufferCalls
 * and gives 0 when any of the calls is missing.
 */
#include "Framebuffers.hpp"

#include <SFML/Window/Context.hpp>

#include <algorithm>

namespace {
// The cast is unchecked, so `Call` must be the type that belongs to `name`.
template <typename Call> Call lookUp(const char* name) {
    return reinterpret_cast<Call>(sf::Context::getFunction(name));
}
} // namespace

const FramebufferCalls& framebufferCalls() {
    static const FramebufferCalls calls = [] {
        FramebufferCalls found;
        // Returning here leaves every pointer null, so present() is false, and the static keeps
        // that answer for the rest of the process.
        if (!sf::Context::isExtensionAvailable("GL_ARB_framebuffer_object"))
            return found;
        found.generate = lookUp<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        found.remove = lookUp<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
        found.bind = lookUp<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        found.attach = lookUp<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D");
        found.status = lookUp<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
        found.blit = lookUp<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer");
        return found;
    }();
    return calls;
}

GLuint framebufferFor(GLuint texture) {
    const FramebufferCalls& gl = framebufferCalls();
    if (!gl.present())
        return 0;
    // Only the read binding is changed, so drawing still goes where it did. It is put back before
    // the result is tested, which covers both ways out.
    GLint before = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &before);
    GLuint framebuffer = 0;
    gl.generate(1, &framebuffer);
    gl.bind(GL_READ_FRAMEBUFFER, framebuffer);
    gl.attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = gl.status(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.bind(GL_READ_FRAMEBUFFER, static_cast<GLuint>(before));
    if (!complete) {
        gl.remove(1, &framebuffer);
        return 0;
    }
    // The caller owns the framebuffer and deletes it with `remove`; the texture is not deleted
    // with it.
    return framebuffer;
}

bool makeInWindowOrder(sf::Texture& texture, sf::Vector2u size, const sf::Uint8* pixels) {
    if (!texture.create(size.x, size.y))
        return false;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
    // Replaces the storage that create made under the same texture name, so SFML's own record of
    // the size still holds. `pixels` needs 4 bytes for each pixel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(size.x),
                 static_cast<GLsizei>(size.y), 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return true;
}

sf::IntRect drawablePart(const sf::RenderTarget& target, const sf::IntRect& box) {
    const sf::IntRect viewport = target.getViewport(target.getView());
    const sf::Vector2u size = target.getSize();
    const int left = std::max({box.left, viewport.left, 0});
    const int right =
        std::min({box.left + box.width, viewport.left + viewport.width, static_cast<int>(size.x)});
    const int top = std::max({box.top, viewport.top, 0});
    const int bottom =
        std::min({box.top + box.height, viewport.top + viewport.height, static_cast<int>(size.y)});
    // Boxes that do not meet would give a negative size here. One from -10, 50 wide, is cut to 0
    // up to 40.
    if (right <= left || bottom <= top)
        return sf::IntRect();
    return sf::IntRect(left, top, right - left, bottom - top);
}
