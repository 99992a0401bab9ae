#include "Banner.hpp"

#include <gtest/gtest.h>

namespace {
bool inside(const sf::FloatRect& inner, const sf::FloatRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}
} // namespace

// The finish's banner as the game lays it out: usually centred at y 170 of the 800 px scene,
// moved aside where it would cover the finish's picture, never onto the status line.
TEST(PlaceClearOf, TheBannerStaysPutUnlessItWouldCoverWhatItMustKeepClearOf) {
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"));
    Banner banner;
    banner.setFont(font);
    const sf::Vector2f usual(400.f, 170.f);
    const sf::FloatRect status(10.f, 10.f, 230.f, 115.f), scene(0.f, 0.f, 800.f, 800.f);
    const struct {
        const char* what;
        const char* line;
        sf::FloatRect finish;
        bool moved, shrunk;
    } cases[] = {
        {"the finish far ahead",
         "You reached the finish in 9 s",
         {900.f, 145.f, 240.f, 550.f},
         false,
         false},
        {"the finish left behind",
         "You reached the finish in 9 s",
         {-300.f, 145.f, 240.f, 550.f},
         false,
         false},
        {"at the finish",
         "You reached the finish in 9 s",
         {205.f, 145.f, 240.f, 550.f},
         true,
         false},
        {"at the finish after a long walk",
         "You reached the finish in 12345 s",
         {205.f, 145.f, 240.f, 550.f},
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        banner.setString(c.line);
        const BannerPlace place = placeClearOf(banner, usual, c.finish, status, 800.f);
        const sf::FloatRect covers = banner.boundsAt(place);
        EXPECT_EQ(place.topCentre != usual, c.moved);
        EXPECT_EQ(place.scale < 1.f, c.shrunk);
        EXPECT_FALSE(covers.intersects(c.finish));
        EXPECT_FALSE(covers.intersects(status));
        EXPECT_TRUE(inside(covers, scene));
        EXPECT_GT(place.scale, 0.5f); // still readable
    }
    // Where it usually goes: its text's top at the place given.
    banner.setString("You reached the finish in 9 s");
    const sf::FloatRect there = banner.boundsAt({usual});
    EXPECT_NEAR(there.left + there.width / 2.f, 400.f, 0.01f);
    EXPECT_LT(there.top, 170.f);
    EXPECT_NEAR(there.height, banner.height(), 0.01f);
}
