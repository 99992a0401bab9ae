#pragma once

#include <string>

// The character sizes the game draws its text at, in pixels: the status line at SFML's default
// of 30, the banners at 34 with an outline of 2.
constexpr unsigned fontSizesDrawn[] = {30, 34};
constexpr unsigned fontOutlineDrawn = 2;

// The largest a glyph may be, a side, as a multiple of the size it is drawn at. SFML puts every
// glyph it draws on one texture page that grows until the largest texture; a font whose glyphs at
// 30 px had boxes of thousands of pixels outgrew it, took gigabytes and crashed the game. A real
// font's glyphs are within about twice their size.
constexpr unsigned maxGlyphSizes = 4;

// Why the font in `file` cannot draw the game's text, read with FreeType (which SFML draws with)
// before SFML is handed it; empty when it can, or when it is no font FreeType reads (that is for
// SFML to refuse). A font that cannot be scaled (a bitmap font of one size), one without Unicode
// characters (only a symbol map), and one whose printable ASCII glyphs at the sizes drawn are
// larger than maxGlyphSizes × that size, are refused.
std::string fontProblem(const std::string& file);
