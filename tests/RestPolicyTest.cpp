#include "RestPolicy.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {
sf::Time ms(int milliseconds) {
    return sf::milliseconds(milliseconds);
}
} // namespace

TEST(RestPolicy, PlayingEveryFrameIsDrawn) {
    RestPolicy rest;
    for (int at = 0; at < 2000; at += 16)
        EXPECT_TRUE(rest.draws(ms(at), false, false));
}

// Frames 16 ms apart from 1 s on, paused from the first: what is drawn, and why.
TEST(RestPolicy, AtRestThePauseIsShownTwiceThenOnlyWhenAskedOrToKeepItFresh) {
    struct Row {
        int at;
        bool ask;
        bool drawn;
        const char* why;
    };
    const std::vector<Row> rows = {
        {1000, false, true, "the pause's first frame"},
        {1016, false, true, "its second, for the other buffer"},
        {1032, false, false, "unchanged"},
        {2000, false, false, "unchanged, under a second since"},
        {2016, false, true, "a second since: kept fresh"},
        {2032, false, false, "unchanged"},
        {2048, true, true, "asked: an event"},
        {2064, false, false, "unchanged again"},
        {900, false, true, "a reading from before the last one"},
    };
    RestPolicy rest;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        if (row.ask)
            rest.ask();
        EXPECT_EQ(rest.draws(ms(row.at), true, false), row.drawn);
    }
}

TEST(RestPolicy, MinimisedNothingIsDrawnAndBackThePauseIsShownAgain) {
    RestPolicy rest;
    rest.draws(ms(0), true, false);
    rest.draws(ms(16), true, false);
    for (int at = 32; at < 3000; at += 16) {
        if (at % 160 == 0)
            rest.ask(); // the window's events go on
        EXPECT_FALSE(rest.draws(ms(at), true, true));
    }
    EXPECT_TRUE(rest.draws(ms(3000), true, false));
    EXPECT_TRUE(rest.draws(ms(3016), true, false));
    EXPECT_FALSE(rest.draws(ms(3032), true, false));
}

// The pictures of a new size are made over the frames after its first one, so a resize at rest
// is drawn on until they are.
TEST(RestPolicy, AResizeAtRestIsDrawnForItsPicturesFrames) {
    RestPolicy rest;
    for (int frame = 0; frame < 10; ++frame)
        rest.draws(ms(frame * 16), true, false);
    rest.ask(RestPolicy::resizeFrames);
    int drawn = 0;
    for (int frame = 10; frame < 10 + 2 * RestPolicy::resizeFrames; ++frame)
        drawn += rest.draws(ms(frame * 16), true, false);
    EXPECT_GE(drawn, RestPolicy::resizeFrames);
    EXPECT_LE(drawn, RestPolicy::resizeFrames + 2); // and one to keep it fresh
}
