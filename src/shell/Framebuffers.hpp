#pragma once

#include <SFML/Config.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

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

// Makes `texture` `size` with `pixels` (blue, green, red, alpha; rows top first) in an unsized
// format, so that the renderer keeps them in the order an X window keeps its own and copies
// between the two are copies of memory. Bound by GL alone and the binding put back: SFML keeps
// track of what a target has bound. False if the texture cannot be made.
bool makeInWindowOrder(sf::Texture& texture, sf::Vector2u size, const sf::Uint8* pixels);

// The part of `box` (target pixels from the top left, ends excluded) inside the target and its
// view's viewport, where a draw can write; empty if none.
sf::IntRect drawablePart(const sf::RenderTarget& target, const sf::IntRect& box);
