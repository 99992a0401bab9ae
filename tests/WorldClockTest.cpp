#include "WorldClock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

sf::Time since(std::chrono::steady_clock::time_point start) {
    return sf::microseconds(std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count());
}
} // namespace

TEST(WorldClock, StandsWhileTheWorldStandsAndGoesOnFromThere) {
    WorldClock clock;
    sleepMs(20);
    WorldClock::standStill();
    const sf::Time stood = clock.getElapsedTime();
    EXPECT_GE(stood, sf::milliseconds(20));
    sleepMs(50);
    EXPECT_EQ(clock.getElapsedTime(), stood);
    WorldClock::standStill(); // again: still from the first
    WorldClock::goOn();
    sleepMs(20);
    EXPECT_GE(clock.getElapsedTime(), stood + sf::milliseconds(20));
    EXPECT_GE(clock.restart(), stood + sf::milliseconds(20)); // what had elapsed
    EXPECT_LT(clock.getElapsedTime(), sf::milliseconds(20));
}

// A stop noticed late: the time it already lasted is left out too, but never reaching back into
// the pause before.
TEST(WorldClock, AStopNoticedLateIsLeftOutWholeBackToTheLastPause) {
    const auto start = std::chrono::steady_clock::now();
    const sf::Time before = WorldClock::played();
    sleepMs(100);
    WorldClock::standStill(sf::milliseconds(60));
    const sf::Time real = since(start);
    EXPECT_LE(WorldClock::played() - before, real - sf::milliseconds(60));
    const sf::Time wentOn = WorldClock::played(); // still standing: what it goes on from
    WorldClock::goOn();

    WorldClock::standStill(sf::seconds(100.f));
    EXPECT_GE(WorldClock::played(), wentOn);
    WorldClock::goOn();
}

// In the game the world's clocks read the game clock's readings the shell hands on, and stand
// while the shell's pause stops the one time played.
TEST(WorldClock, FollowsTheReadingsHandedToItAndThePlayedClocksStops) {
    WorldClock::follow(sf::seconds(5.f));
    WorldClock clock;
    WorldClock::follow(sf::seconds(6.5f));
    EXPECT_EQ(clock.getElapsedTime(), sf::seconds(1.5f));
    WorldClock::playedClock().stop(sf::seconds(7.f));
    WorldClock::follow(sf::seconds(9.f));
    EXPECT_EQ(clock.getElapsedTime(), sf::seconds(2.f));
    WorldClock::playedClock().go(sf::seconds(10.f));
    WorldClock::follow(sf::seconds(10.5f));
    EXPECT_EQ(clock.restart(), sf::seconds(2.5f));
    EXPECT_EQ(clock.getElapsedTime(), sf::Time::Zero);
}
