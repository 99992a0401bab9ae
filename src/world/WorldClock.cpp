/*
 * Holds one reading and one pause record for the whole process; a WorldClock keeps only the played
 * time at which it started.
 */
#include "WorldClock.hpp"

#include <SFML/System/Clock.hpp>

#include <optional>

namespace {
struct PlayedTime {
    sf::Clock steady; // until the shell hands a reading
    std::optional<sf::Time> followed;
    PlayClock clock;

    sf::Time reading() const { return followed ? *followed : steady.getElapsedTime(); }
};

PlayedTime& playedTime() {
    // Built on first use, so a clock made during static initialisation finds it ready.
    static PlayedTime time;
    return time;
}
} // namespace

WorldClock::WorldClock() : start(played()) {}

sf::Time WorldClock::getElapsedTime() const {
    return played() - start;
}

sf::Time WorldClock::restart() {
    const sf::Time now = played();
    const sf::Time elapsed = now - start;
    start = now;
    return elapsed;
}

void WorldClock::follow(sf::Time reading) {
    playedTime().followed = reading;
}

PlayClock& WorldClock::playedClock() {
    return playedTime().clock;
}

void WorldClock::standStill(sf::Time ago) {
    PlayedTime& time = playedTime();
    // With a reading of 10 s and ago 2 s the stop is at 8 s; going on at 15 s leaves out 7 s.
    time.clock.stop(time.reading() - ago);
}

void WorldClock::goOn() {
    PlayedTime& time = playedTime();
    time.clock.go(time.reading());
}

sf::Time WorldClock::played() {
    const PlayedTime& time = playedTime();
    return time.clock.played(time.reading());
}
