#pragma once

#include <string>

// The largest a glyph may be, a side, as a multiple of the size it is drawn at. SFML puts every
// glyph it draws on one texture page that grows until the largest texture; a font whose glyphs at
// 30 px had boxes of thousands of pixels outgrew it, took gigabytes and crashed the game. A real
// font's glyphs are within about twice their size.
constexpr unsigned maxGlyphSizes = 4;

// Why the font in `file` cannot draw the game's text, read with FreeType (which SFML draws with)
// before SFML is handed it; empty when it can, or when it is no font FreeType reads (that is for
// SFML to refuse). A font that cannot be scaled (a bitmap font of one size), one without Unicode
// characters (only a symbol map), and one whose printable ASCII glyphs at the sizes drawn (lettering::sizes)
// are larger than maxGlyphSizes × that size, are refused; so are the characters beyond ASCII the texts
// use, where the font has them (SFML draws nothing for one it lacks).
std::string fontProblem(const std::string& file);
