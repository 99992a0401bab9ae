#include "EndSignals.hpp"

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t ended = 0;

extern "C" void noteEnd(int) {
    ended = 1;
}
} // namespace

void catchEndSignals() {
    struct sigaction action {};
    action.sa_handler = noteEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // the frame goes on to its end, where the loop looks
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool endSignalled() {
    return ended != 0;
}
