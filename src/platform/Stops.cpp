/*
 * Reads the two clocks and keeps one flag, which the SIGCONT handler sets and stopEnded reports
 * and clears.
 */
#include "Stops.hpp"

#include <csignal>
#include <ctime>

namespace {
volatile std::sig_atomic_t wentOn = 0;

extern "C" void noteGoingOn(int) {
    wentOn = 1;
}

sf::Time read(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    // The seconds are widened to 64 bits before multiplying.
    return sf::microseconds(sf::Int64{now.tv_sec} * 1000000 + now.tv_nsec / 1000);
}
} // namespace

SuspendClocks readSuspendClocks() {
    return {read(CLOCK_MONOTONIC), read(CLOCK_BOOTTIME)};
}

void watchStops(sf::WindowHandle) {
    struct sigaction action {};
    action.sa_handler = noteGoingOn;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &action, nullptr);
}

bool stopEnded() {
    const bool ended = wentOn != 0;
    // Several stops between two calls are reported as one.
    wentOn = 0;
    return ended;
}
