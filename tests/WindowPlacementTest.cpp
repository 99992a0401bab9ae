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

// Where no window manager keeps it on the screen: left alone while wholly on a monitor, else
// moved onto the one holding most of it, and made smaller only where it is too large for that.
TEST(WindowPlacement, KeptOnTheScreenAsTheScreenChanges) {
    struct Case {
        const char* name;
        std::vector<ScreenRect> monitors;
        ScreenRect window;
        ScreenRect kept;
    };
    const std::vector<Case> cases = {
        {"wholly on the screen", {{0, 0, 1920, 1080}}, {560, 140, 800, 800}, {560, 140, 800, 800}},
        {"1920 x 1080 became 1280 x 720: the largest square",
         {{0, 0, 1280, 720}},
         {560, 140, 800, 800},
         {280, 0, 720, 720}},
        {"1920 x 1080 became 1280 x 1024: moved in, its size kept",
         {{0, 0, 1280, 1024}},
         {560, 140, 800, 800},
         {480, 140, 800, 800}},
        {"the right monitor gone", {{0, 0, 1280, 800}}, {1520, 0, 800, 800}, {240, 0, 800, 800}},
        {"across two monitors: onto the one with most of it",
         {{0, 0, 1280, 800}, {1280, 0, 1280, 800}},
         {1000, 0, 800, 800},
         {1280, 0, 800, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop desktop;
        desktop.monitors = c.monitors;
        EXPECT_EQ(keptOnScreen(desktop, c.window), c.kept);
    }
}
