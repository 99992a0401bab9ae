#include "Stops.hpp"

#include <gtest/gtest.h>

#include <vector>

#ifndef _WIN32
#include <csignal>
#include <unistd.h>
#endif

namespace {
sf::Time s(float seconds) {
    return sf::seconds(seconds);
}
} // namespace

// Readings of the clock that leaves a suspend out and of the one that counts it.
TEST(Stops, TheMachineSleptOnlyWhereTheClockThatCountsASuspendRanAhead) {
    struct Row {
        SuspendClocks before, after;
        bool slept;
        const char* what;
    };
    const std::vector<Row> rows = {
        {{s(10), s(10)}, {s(10.016f), s(10.016f)}, false, "a frame"},
        {{s(10), s(10)}, {s(13), s(13)}, false, "a frame 3 s late: stopped or starved, no sleep"},
        {{s(10), s(12)}, {s(10.016f), s(12.032f)}, false, "within the clocks' grain"},
        {{s(10), s(12)}, {s(10.016f), s(72.016f)}, true, "a minute asleep"},
        {{s(10), s(12)}, {s(10.3f), s(12.8f)}, true, "half a second asleep"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(sleptBetween(row.before, row.after), row.slept);
    }
}

TEST(Stops, TheClocksReadAsTheyGo) {
    const SuspendClocks first = readSuspendClocks();
    const SuspendClocks second = readSuspendClocks();
    EXPECT_GE(second.awake, first.awake);
    EXPECT_GE(second.all, first.all);
    EXPECT_FALSE(sleptBetween(first, second));
}

#ifndef _WIN32
// A process stopped (SIGSTOP, Ctrl+Z) learns it only from the SIGCONT that lets it go on.
TEST(Stops, TheEndOfAStopIsNotedOnce) {
    watchStops(sf::WindowHandle());
    EXPECT_FALSE(stopEnded());
    ASSERT_EQ(kill(getpid(), SIGCONT), 0);
    EXPECT_TRUE(stopEnded());
    EXPECT_FALSE(stopEnded());
}
#endif
