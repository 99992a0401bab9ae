#pragma once

#include <SFML/System/Time.hpp>
#include <SFML/Window/WindowHandle.hpp>

// What holds the game without its knowing, told by what happened rather than by how late a
// frame comes (a busy machine makes frames late too): the process stopped and went on (Ctrl+Z
// then fg, SIGSTOP then SIGCONT: SIGCONT is caught), or the machine slept (the clock that counts
// a suspend ran ahead of the one that does not; on Windows the resume-from-suspend message too).

// The two clocks at one moment: `awake` leaves a suspend of the machine out, `all` counts it
// (CLOCK_MONOTONIC and CLOCK_BOOTTIME; on Windows the unbiased and the plain interrupt time).
struct SuspendClocks {
    sf::Time awake;
    sf::Time all;
};
SuspendClocks readSuspendClocks();
// Whether the machine slept between the two readings: `all` ran ahead of `awake` by more than
// the clocks' grain (Windows' tick is 16 ms) and less than any suspend lasts.
inline bool sleptBetween(const SuspendClocks& before, const SuspendClocks& after) {
    const sf::Time asleep = (after.all - before.all) - (after.awake - before.awake);
    return asleep > sf::milliseconds(200);
}

// From here on a stop's end (and on Windows the window's resume message) is noted.
void watchStops(sf::WindowHandle window);
// Whether a stop has ended since the last call.
bool stopEnded();
