/*
 * Test-loads a font with FreeType and returns the first reason it cannot serve, or an empty
 * string. fontProblem opens the face through a Library, which frees it on every return, then
 * checks that it scales, has a Unicode map and keeps its glyph boxes within a limit at each size.
 * The map is selected before any character is loaded, since characters are looked up through it.
 */
#include "FontCheck.hpp"

#include "Lettering.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iterator>
#include <vector>

namespace {
class Library {
  public:
    Library() { ok = FT_Init_FreeType(&library) == 0; }
    ~Library() {
        // The face goes first: FT_Done_FreeType frees the library's faces too, so releasing one
        // after it would touch freed memory.
        if (face)
            FT_Done_Face(face);
        if (ok)
            FT_Done_FreeType(library);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    FT_Face open(const std::string& file) {
        // There is room for one face, so call this once per Library; the destructor frees it, not
        // the caller.
        if (ok && FT_New_Face(library, file.c_str(), 0, &face) != 0)
            face = nullptr;
        return face;
    }

  private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool ok = false;
};

// The characters the game's texts are drawn from: printable ASCII and the few beyond it.
std::vector<char32_t> charactersDrawn() {
    std::vector<char32_t> characters;
    for (char32_t character = ' '; character <= '~'; ++character)
        characters.push_back(character);
    characters.insert(characters.end(), std::begin(lettering::beyondAscii),
                      std::end(lettering::beyondAscii));
    return characters;
}

// The character as the message shows it, in UTF-8.
std::string utf8(char32_t character) {
    if (character < 0x80)
        return std::string(1, char(character));
    // Two bytes reach up to U+07FF: × (U+00D7) gives c3 97. The three-byte form below reaches
    // U+FFFF.
    if (character < 0x800)
        return {char(0xc0 | (character >> 6)), char(0x80 | (character & 0x3f))};
    return {char(0xe0 | (character >> 12)), char(0x80 | ((character >> 6) & 0x3f)),
            char(0x80 | (character & 0x3f))};
}
} // namespace

std::string fontProblem(const std::string& file) {
    Library library;
    const FT_Face face = library.open(file);
    if (!face)
        return "";
    if (!FT_IS_SCALABLE(face))
        return "a bitmap font, which the game cannot scale";
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        return "no Unicode characters";
    for (const unsigned size : lettering::sizes) {
        if (FT_Set_Pixel_Sizes(face, 0, size) != 0)
            return "cannot be drawn at " + std::to_string(size) + " px";
        // FreeType's metrics count 64 units to a pixel. At 30 px a glyph may take 4 × 30 = 120 px,
        // plus the outline on both sides.
        const long largest = long(maxGlyphSizes * size + 2 * lettering::bannerOutline) * 64; // 26.6
        for (const char32_t character : charactersDrawn()) {
            // As SFML loads them, but not rendered: the outline's box is enough.
            if (FT_Load_Char(face, character, FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT) != 0)
                continue; // SFML draws nothing for it either
            const FT_Glyph_Metrics& metrics = face->glyph->metrics;
            if (metrics.width > largest || metrics.height > largest)
                return "its glyphs are too large to draw (\"" + utf8(character) + "\" at " +
                       std::to_string(size) + " px is " + std::to_string(metrics.width / 64) +
                       " × " + std::to_string(metrics.height / 64) + " px)";
        }
    }
    return "";
}
