/*
 * Checks on a fresh PointerRest per case that the pointer hides only in full screen, once 2 s have
 * passed since its last move.
 */
#include "PointerRest.hpp"

#include <gtest/gtest.h>

#include <vector>

TEST(PointerRest, HiddenAfterTwoSecondsStillInFullScreenOnly) {
    struct Case {
        float movedAt, now;
        bool fullScreen, shown;
    };
    // The first two cases bracket the limit: 1.9 s still shows, exactly 2 s hides.
    const std::vector<Case> cases = {
        {1.f, 2.9f, true, true},   // moved 1.9 s ago
        {1.f, 3.f, true, false},   // 2 s still
        {1.f, 60.f, false, true},  // in a window it always shows
        {59.5f, 60.f, true, true}, // moved again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "moved at " << c.movedAt << " s, now " << c.now);
        PointerRest pointer;
        pointer.moved(sf::seconds(c.movedAt));
        EXPECT_EQ(pointer.shown(sf::seconds(c.now), c.fullScreen), c.shown);
    }
}
