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

// Both banners at once, as the game stacks them: the finish's over the empty bag's. Where either
// would cover the finish's picture, both go aside together, in their order, and neither covers
// the picture, the status line or the other.
TEST(PlaceClearOf, TwoBannersGoAsideTogetherWhereEitherWouldCoverTheFinish) {
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"));
    Banner finished, empty;
    finished.setFont(font);
    empty.setFont(font);
    finished.setString("You reached the finish in 12345 s");
    empty.setString("The bag is empty");
    const sf::Vector2f usual(400.f, 170.f);
    const float gap = 12.f;
    const sf::FloatRect status(10.f, 10.f, 230.f, 115.f), scene(0.f, 0.f, 800.f, 800.f);
    const struct {
        const char* what;
        sf::FloatRect finish;
        bool aside;
    } cases[] = {
        {"the finish far ahead", {900.f, 145.f, 240.f, 550.f}, false},
        // Clear of the finish's banner, but not of the empty bag's under it: its flag.
        {"the finish's flag under the lower banner", {560.f, 240.f, 240.f, 550.f}, true},
        {"at the finish", {205.f, 145.f, 240.f, 550.f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BannerLayout layout =
            placeClearOf({&finished, &empty}, usual, gap, c.finish, status, 800.f);
        ASSERT_EQ(layout.places.size(), 2u);
        EXPECT_EQ(layout.aside, c.aside);
        const sf::FloatRect upper = finished.boundsAt(layout.places[0]),
                            lower = empty.boundsAt(layout.places[1]);
        for (const sf::FloatRect& covers : {upper, lower}) {
            EXPECT_FALSE(covers.intersects(c.finish));
            EXPECT_FALSE(covers.intersects(status));
            EXPECT_TRUE(inside(covers, scene));
        }
        EXPECT_FALSE(upper.intersects(lower));
        EXPECT_LT(upper.top, lower.top);
        EXPECT_GT(layout.places[1].scale, 0.5f); // still readable
        if (!c.aside) {
            EXPECT_EQ(layout.places[0].topCentre, usual);
            EXPECT_NEAR(lower.top - (upper.top + upper.height), gap, 0.01f);
        }
    }
}

// A banner's way between two places: at once the first time and when it must get out of the way,
// otherwise a slide that eases in and out, from wherever it shows when its place changes.
TEST(SlidingPlace, SlidesToANewPlaceUnlessToldToGoAtOnce) {
    const BannerPlace home{{400.f, 170.f}, 1.f}, aside{{520.f, 40.f}, 0.7f};
    const auto ms = [](int m) { return sf::milliseconds(m); };
    SlidingPlace place;
    EXPECT_EQ(place.follow(home, ms(1000)), home); // shown where it first goes
    EXPECT_EQ(place.follow(aside, ms(1100), true), aside);
    // Back, by sliding over bannerSlideMilliseconds.
    const struct {
        int at;
        float share; // of the way home
    } cases[] = {{2000, 0.f},      {2100, 0.15625f}, {2200, 0.5f},
                 {2300, 0.84375f}, {2400, 1.f},      {9000, 1.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const BannerPlace shown = place.follow(home, ms(c.at));
        EXPECT_NEAR(shown.topCentre.x, 520.f - 120.f * c.share, 0.01f);
        EXPECT_NEAR(shown.topCentre.y, 40.f + 130.f * c.share, 0.01f);
        EXPECT_NEAR(shown.scale, 0.7f + 0.3f * c.share, 1e-5f);
    }
    // Sent somewhere else halfway home (a banner shown above it): it slides on from where it
    // shows, not from where it set out.
    SlidingPlace turned;
    turned.follow(aside, ms(0));
    EXPECT_EQ(turned.follow(home, ms(0)), aside);
    EXPECT_NEAR(turned.follow(home, ms(200)).topCentre.x, 460.f, 0.01f);
    const BannerPlace lower{{400.f, 260.f}, 1.f};
    EXPECT_NEAR(turned.follow(lower, ms(200)).topCentre.x, 460.f, 0.01f);
    EXPECT_NEAR(turned.follow(lower, ms(400)).topCentre.x, 430.f, 0.01f);
    EXPECT_EQ(turned.follow(lower, ms(600)), lower);
}
