#include "FontCheck.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
const char* const quicksand = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

// Quicksand with one character's outline stretched by (across, up), written by fontTools (the
// test toolchain's python3-fonttools) to `file`.
void stretchedQuicksand(const std::filesystem::path& file, unsigned character, double across,
                        double up) {
    const std::string script = "from fontTools.ttLib import TTFont\n"
                               "font = TTFont('" +
                               std::string(quicksand) +
                               "')\n"
                               "glyph = font['glyf'][font.getBestCmap()[" +
                               std::to_string(character) +
                               "]]\n"
                               "glyph.coordinates.scale((" +
                               std::to_string(across) + ", " + std::to_string(up) +
                               "))\n"
                               "glyph.recalcBounds(font['glyf'])\n"
                               "font.save('" +
                               file.string() + "')\n";
    const std::filesystem::path scriptFile = file.string() + ".py";
    writeText(scriptFile, script);
    ASSERT_EQ(std::system(("/usr/bin/python3 " + scriptFile.string()).c_str()), 0);
}
} // namespace

// A glyph larger than maxGlyphSizes times a size the texts are drawn at is refused, whether it is
// too wide or too tall, and whether it is ASCII or one of the few characters beyond it the texts
// use; one that no text draws is not looked at.
TEST(FontCheck, RefusesAFontWithAGlyphTooLargeForTheTextsAndOnlyThat) {
#ifdef _WIN32
    GTEST_SKIP() << "its fonts are made by Debian's python3, which a Windows program cannot run";
#endif
    TempDir dir;
    const struct {
        const char* what;
        unsigned character;
        double across, up;
        std::string problem; // its start: the sizes in pixels are FreeType's to round
    } cases[] = {
        {"Quicksand as it is", 'l', 1.0, 1.0, ""},
        {"an l ten times as tall", 'l', 1.0, 10.0,
         "its glyphs are too large to draw (\"l\" at 17 px is "},
        {"an m ten times as wide", 'm', 10.0, 1.0,
         "its glyphs are too large to draw (\"m\" at 17 px is "},
        {"the hint's dot forty times as large", 0xb7, 40.0, 40.0,
         "its glyphs are too large to draw (\"\u00b7\" at 17 px is "},
        {"a pilcrow, which no text draws, ten times as large", 0xb6, 10.0, 10.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = dir / (std::to_string(c.character) + ".ttf");
        stretchedQuicksand(file, c.character, c.across, c.up);
        const std::string problem = fontProblem(file.string());
        EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem);
        EXPECT_EQ(problem.empty(), c.problem.empty()) << problem;
    }
}
