/*
 * Checks the line of key hints: how much of it is left at a given time played, where it sits on
 * the screen, and whether its font can draw it. The fade is tested twice, first as the plain
 * function hintLeft and then through the pixels that KeysHint draws. Layout is measured against a
 * real StatusLine in the same font, so a change to either text's size or place can fail here.
 */
#include "KeysHint.hpp"
#include "StatusLine.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {
sf::Time ms(int milliseconds) {
    return sf::milliseconds(milliseconds);
}

sf::Font quicksand() {
    sf::Font font;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns a font.
    EXPECT_TRUE(font.loadFromFile("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"));
    return font;
}
} // namespace

TEST(HintLeft, ShowsUntilPlayStartsThenFades) {
    const std::optional<sf::Time> never;
    // The share left falls from 1 to 0 over the second after dismissal: played 1250 with dismissal
    // at 1000 leaves 1 - 0.25 = 0.75. It is held within 0 and 1 on both sides, and with no
    // dismissal it stays 1.
    const struct {
        int played;
        std::optional<sf::Time> dismissed;
        float left;
    } cases[] = {
        {0, never, 1.f},        {8000, never, 1.f},      {600000, never, 1.f}, // it waits
        {1000, ms(1000), 1.f},  {1250, ms(1000), 0.75f}, {2000, ms(1000), 0.f},
        {500, ms(1000), 1.f},                           // before play started
        {9500, ms(9000), 0.5f}, {60000, ms(9000), 0.f}, // late play fades it all the same
        {0, ms(0), 1.f},        {1000, ms(0), 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        EXPECT_NEAR(hintLeft(ms(c.played), c.dismissed), c.left, 1e-5);
    }
}

TEST(KeysHint, EachLineFitsUnderTheStatusLineAndAboveTheBanners) {
    // Declared before the texts so that it outlives them: an sf::Text keeps a pointer to its font,
    // not a copy.
    const sf::Font font = quicksand();
    StatusLine status;
    status.setFont(font);
    // The widest and tallest status the game can show.
    status.update(999999, 1.0 / 3.0, sf::seconds(3600.f));
    const sf::FloatRect statusBox = status.getText().getGlobalBounds();
    KeysHint hint;
    hint.setFont(font);
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keys");
        hint.showPad(pad);
        const sf::FloatRect box = hint.getText().getGlobalBounds();
        EXPECT_GT(box.top, statusBox.top + statusBox.height);
        // Right under it: a status line drawn smaller would leave a gap (17 px leaves 60).
        EXPECT_LT(box.top - (statusBox.top + statusBox.height), 30.f);
        EXPECT_LT(box.top + box.height, 153.f); // the top of a banner's panel border
        EXPECT_GE(box.left, 0.f);
        EXPECT_LT(box.left + box.width, 790.f);
    }
}

TEST(KeysHint, QuicksandHasAGlyphForEveryCharacterOfTheLines) {
    const sf::Font font = quicksand();
    const unsigned size = 17;
    // U+2190, the left arrow, which Quicksand lacks: what a missing character looks like.
    const sf::Glyph missing = font.getGlyph(0x2190, size, false);
    for (const std::string* line : {&keysLine, &padLine}) {
        // Decoded first, so that a character of several UTF-8 bytes is looked up as one code point
        // and not byte by byte.
        const sf::String text = sf::String::fromUtf8(line->begin(), line->end());
        for (sf::Uint32 c : text) {
            if (c == ' ')
                continue;
            SCOPED_TRACE(c);
            const sf::Glyph glyph = font.getGlyph(c, size, false);
            // Both measures must match to count as missing, since a real glyph may share one of
            // them by chance.
            EXPECT_FALSE(glyph.bounds == missing.bounds && glyph.advance == missing.advance);
        }
    }
}

TEST(KeysHint, FadesOncePlayStartsAndDrawsNothingOnceGone) {
    const sf::Font font = quicksand();
    KeysHint hint;
    hint.setFont(font);
    // The lowest red value in rows 120 to 159 on a white ground; 255 means that nothing was drawn
    // there.
    const auto darkest = [&](sf::Time played) {
        const sf::Image image = rendered(
            [&](sf::RenderTarget& target) { hint.draw(target, played); }, 800, sf::Color::White);
        int least = 255;
        for (unsigned y = 120; y < 160; ++y)
            for (unsigned x = 0; x < 800; ++x)
                least = std::min<int>(least, image.getPixel(x, y).r);
        return least;
    };
    EXPECT_LT(darkest(ms(1000)), 40);
    EXPECT_LT(darkest(ms(60000)), 40);
    hint.dismiss(ms(8000));
    // Half a second into the fade the text is blended about evenly with the white, so its darkest
    // pixel lands in the middle range.
    const int halfway = darkest(ms(8500));
    EXPECT_GT(halfway, 80);
    EXPECT_LT(halfway, 180);
    EXPECT_EQ(darkest(ms(9000)), 255);
    hint.dismiss(ms(200)); // the first dismissal holds
    EXPECT_EQ(darkest(ms(9000)), 255);
}
