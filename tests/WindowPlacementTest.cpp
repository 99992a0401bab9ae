#include "WindowPlacement.hpp"

#include <gtest/gtest.h>

#include <vector>

// How GoogleTest shows a rectangle that differs, as X geometry.
void PrintTo(const ScreenRect& r, std::ostream* out) {
    *out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

namespace {
const FrameExtents noFrame{};
const FrameExtents openboxFrame{1, 1, 20, 5};
} // namespace

// Centred, as large as the scene where it fits with the frame, else the largest square that
// does; the frame's corner is where the window manager is asked to put it.
TEST(WindowPlacement, TheSceneOrTheLargestSquareCentredInTheUsableArea) {
    struct Case {
        const char* name;
        ScreenRect usable;
        FrameExtents frame;
        ScreenRect inside;
    };
    const std::vector<Case> cases = {
        {"1920 x 1080, no window manager", {0, 0, 1920, 1080}, noFrame, {560, 140, 800, 800}},
        {"1366 x 768, no window manager", {0, 0, 1366, 768}, noFrame, {299, 0, 768, 768}},
        {"1366 x 768 under a title bar", {0, 0, 1366, 768}, openboxFrame, {311, 20, 743, 743}},
        {"1536 x 864 under a panel", {0, 30, 1536, 834}, openboxFrame, {368, 54, 800, 800}},
        {"the right of two 1280 x 800", {1280, 0, 1280, 800}, noFrame, {1520, 0, 800, 800}},
        {"a 150 px monitor: the least size", {0, 0, 150, 150}, noFrame, {-25, -25, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlace place = placeWindow(c.usable, c.frame, 800);
        EXPECT_EQ(place.inside, c.inside);
        EXPECT_EQ(place.frameCorner,
                  sf::Vector2i(c.inside.x - c.frame.left, c.inside.y - c.frame.top));
    }
}

TEST(WindowPlacement, ThePointersMonitorOrThePrimary) {
    Desktop desktop;
    desktop.monitors = {{0, 0, 1280, 800}, {1280, 0, 1920, 1080}};
    desktop.primary = 1;
    EXPECT_EQ(monitorAt(desktop, sf::Vector2i(100, 100)), 0u);
    EXPECT_EQ(monitorAt(desktop, sf::Vector2i(1280, 0)), 1u);
    EXPECT_EQ(monitorAt(desktop, sf::Vector2i(100, 900)), 1u); // below the left one: on none
    EXPECT_EQ(monitorAt(desktop, std::nullopt), 1u);
}

TEST(WindowPlacement, TheWindowsMonitorHoldsMostOfIt) {
    Desktop desktop;
    desktop.monitors = {{0, 0, 1280, 800}, {1280, 0, 1280, 800}};
    EXPECT_EQ(monitorOf(desktop, {100, 0, 800, 800}), 0u);
    EXPECT_EQ(monitorOf(desktop, {1000, 0, 800, 800}), 1u); // 520 of its 800 px on the right
    EXPECT_EQ(monitorOf(desktop, {600, 0, 800, 800}), 0u);
    desktop.primary = 1;
    EXPECT_EQ(monitorOf(desktop, {-900, -900, 800, 800}), 1u); // on none
}

TEST(WindowPlacement, TheWorkAreaOnTheMonitorElseTheWholeMonitor) {
    Desktop desktop;
    desktop.monitors = {{0, 0, 1280, 800}, {1280, 0, 1280, 800}};
    EXPECT_EQ(usableArea(desktop, 1), (ScreenRect{1280, 0, 1280, 800})); // none published
    desktop.workArea = ScreenRect{0, 30, 2560, 770}; // a panel across the top of both
    EXPECT_EQ(usableArea(desktop, 0), (ScreenRect{0, 30, 1280, 770}));
    EXPECT_EQ(usableArea(desktop, 1), (ScreenRect{1280, 30, 1280, 770}));
    desktop.workArea = ScreenRect{0, 0, 1280, 800}; // only the left one's
    EXPECT_EQ(usableArea(desktop, 1), (ScreenRect{1280, 0, 1280, 800}));
}

// Made where SFML puts it, ((W - w) / 2, (W - h) / 2): at the corner asked for where it can be,
// else on the screen at least, to be moved.
TEST(WindowPlacement, MadeWhereTheLibraryPutsItAtTheCornerOrOnTheScreen) {
    struct Case {
        ScreenRect screen;
        sf::Vector2i corner;
        sf::Vector2i made;
    };
    for (const Case& c : std::vector<Case>{{{0, 0, 1920, 1080}, {560, 140}, {800, 1640}},
                                           {{0, 0, 1280, 800}, {240, 0}, {800, 1280}},
                                           {{0, 0, 2560, 800}, {1520, 0}, {1160, 1160}},
                                           {{0, 0, 3840, 1080}, {2480, 140}, {1880, 1880}}}) {
        SCOPED_TRACE(testing::Message() << c.screen.width << " x " << c.screen.height);
        Desktop desktop;
        desktop.monitors = {c.screen};
        const sf::Vector2i made = sizeToMake(desktop, c.corner, 800);
        EXPECT_EQ(made, c.made);
        const sf::Vector2i at((c.screen.width - made.x) / 2, (c.screen.width - made.y) / 2);
        if (made.x != made.y) {
            EXPECT_EQ(at, c.corner);
        }
        EXPECT_LT(at.y, c.screen.height) << "made below the screen";
    }
}
