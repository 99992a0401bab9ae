#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// GL's framebuffer objects, for copying pixels between pictures and the target, which SFML's
// own interface cannot do without drawing them.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC generate = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
    bool present() const { return generate && remove && bind && attach && status && blit; }
};

// Looked up once, with a context active; GLX gives every context the same entry points. None
// present where the renderer has no framebuffer objects.
const FramebufferCalls& framebufferCalls();

// A framebuffer made in the active context with `texture` (a GL texture name) as its colour,
// or 0 where the renderer cannot make one. The bindings are as before.
GLuint framebufferFor(GLuint texture);
