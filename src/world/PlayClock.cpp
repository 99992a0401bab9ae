#include "PlayClock.hpp"

#include <algorithm>

void PlayClock::stop(sf::Time reading) {
    if (!stoppedAt)
        stoppedAt = std::max(reading, wentOnAt);
}

void PlayClock::go(sf::Time reading) {
    if (!stoppedAt)
        return;
    // A reading from before the stop (a clock handed in by a test) pauses for no time at all.
    if (reading > *stoppedAt)
        pausedFor += reading - *stoppedAt;
    wentOnAt = std::max(reading, *stoppedAt);
    stoppedAt.reset();
}

sf::Time PlayClock::played(sf::Time reading) const {
    if (stoppedAt && reading > *stoppedAt)
        reading = *stoppedAt;
    return reading - pausedFor;
}
