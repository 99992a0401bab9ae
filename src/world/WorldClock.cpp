/*
 * Played time is one process-wide steady clock minus the length of every finished pause; while a
 * pause lasts the reading is frozen at its start, and a WorldClock holds just a start point on
 * that scale.
 */
#include "WorldClock.hpp"

#include <SFML/System/Clock.hpp>

#include <optional>

namespace {
struct PlayedTime {
    sf::Clock steady;
    sf::Time stoodFor;
    std::optional<sf::Time> stoodAt; // on the steady clock
    sf::Time wentOnAt;               // on the steady clock
};

PlayedTime& playedTime() {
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

void WorldClock::standStill(sf::Time ago) {
    PlayedTime& time = playedTime();
    // A second stop keeps the first one's moment.
    if (time.stoodAt)
        return;
    const sf::Time now = time.steady.getElapsedTime();
    // Never back into the last pause.
    time.stoodAt = now - ago > time.wentOnAt ? now - ago : time.wentOnAt;
}

void WorldClock::goOn() {
    PlayedTime& time = playedTime();
    if (!time.stoodAt)
        return;
    time.wentOnAt = time.steady.getElapsedTime();
    // Stopped at 10 s and resumed at 14 s adds 4 s, so played time goes on from 10 s.
    time.stoodFor += time.wentOnAt - *time.stoodAt;
    time.stoodAt.reset();
}

sf::Time WorldClock::played() {
    const PlayedTime& time = playedTime();
    const sf::Time now = time.stoodAt ? *time.stoodAt : time.steady.getElapsedTime();
    return now - time.stoodFor;
}
