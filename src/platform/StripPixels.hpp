#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

// What the strips need of OpenGL that SFML has no call for, and the only place the game calls
// it directly. Only GL 1.1's own functions and what a context offers by name, so that every
// build links it.

// A repeated picture repeated across only. SFML repeats both ways, so smooth sampling at a
// strip's top row would reach round to its bottom row: the ground tile's clear sky above the
// heather took in its dark soil, a line across the scene. A picture not repeated is left as it is.
void repeatAcrossOnly(const sf::Texture& texture);

// Whether `texture` is sampled through a mipmap where it is drawn reduced: a mipmap made changes
// the picture's pixels there, and neither SFML's smoothing nor the texture's name says so. False
// where no context is active.
bool sampledThroughMipmap(const sf::Texture& texture);

// Lays `texture` out anew as a window keeps its pixels (blue first), its colours undefined until
// drawn again, so that a copy from it into the window is a copy of memory. The texture of a
// render texture stays its target. The context of a target is active.
void layOutAsWindow(const sf::Texture& texture);

// Copies the pixels of `picture` inside `from` onto the target whose context is active, with
// from's top left corner at `to`: no filtering, no blending. `picture` is a render texture's,
// drawn upside down, so that its first row is the first in memory as a window's is; `from` is
// in its rows as GL counts them, `to` in the target's pixels from the top left as SFML shows
// them, `targetHeight` the target's. False, with nothing copied, where the renderer cannot copy
// between pictures.
bool copyPixels(const sf::Texture& picture, const sf::IntRect& from, sf::Vector2i to,
                unsigned targetHeight);
