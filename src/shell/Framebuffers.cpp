#include "Framebuffers.hpp"

#include <SFML/Window/Context.hpp>

namespace {
template <typename Call> Call lookUp(const char* name) {
    return reinterpret_cast<Call>(sf::Context::getFunction(name));
}
} // namespace

const FramebufferCalls& framebufferCalls() {
    static const FramebufferCalls calls = [] {
        FramebufferCalls found;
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
    return framebuffer;
}
