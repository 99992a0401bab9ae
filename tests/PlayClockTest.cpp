#include "PlayClock.hpp"

#include <gtest/gtest.h>

namespace {
sf::Time s(float seconds) {
    return sf::seconds(seconds);
}
} // namespace

TEST(PlayClock, NeverStoppedItIsTheGameClocksReading) {
    const PlayClock clock;
    for (float reading : {0.f, 0.016f, 59.99f, 3600.f}) {
        SCOPED_TRACE(reading);
        EXPECT_EQ(clock.played(s(reading)), s(reading));
    }
}

TEST(PlayClock, StandsWhileStoppedAndLeavesOutEverySpanStopped) {
    PlayClock clock;
    clock.stop(s(10));
    EXPECT_TRUE(clock.stopped());
    EXPECT_EQ(clock.played(s(10)), s(10));
    EXPECT_EQ(clock.played(s(25)), s(10));
    clock.stop(s(20)); // stopped already: still from 10
    clock.go(s(25));
    EXPECT_FALSE(clock.stopped());
    EXPECT_EQ(clock.played(s(25)), s(10));
    EXPECT_EQ(clock.played(s(26.5f)), s(11.5f));
    clock.go(s(30)); // going already: nothing changes
    EXPECT_EQ(clock.played(s(30)), s(15));

    // The first pause of 15 s still counts: 40 - 15 = 25, held until 42.
    clock.stop(s(40));
    EXPECT_EQ(clock.played(s(100)), s(25));
    clock.go(s(42));
    EXPECT_EQ(clock.played(s(50)), s(33)); // 17 s paused in all
}

TEST(PlayClock, AReadingFromBeforeTheStopPausesForNoTime) {
    PlayClock clock;
    clock.stop(s(5));
    EXPECT_EQ(clock.played(s(4)), s(4));
    // Going at 4 after a stop at 5 must not count as -1 s, which would turn 6 into 7.
    clock.go(s(4));
    EXPECT_EQ(clock.played(s(6)), s(6));
}

// A stop noticed late reaches back; never into the pause before it, or that span would be left
// out twice.
TEST(PlayClock, AStopReachingBackBeforeTheLastGoingOnStopsThere) {
    PlayClock clock;
    clock.stop(s(10));
    clock.go(s(20));
    clock.stop(s(15));
    EXPECT_EQ(clock.played(s(30)), s(10));
    clock.go(s(25));
    EXPECT_EQ(clock.played(s(26)), s(11));
}
