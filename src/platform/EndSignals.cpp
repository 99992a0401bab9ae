#include "EndSignals.hpp"

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t ended = 0;

extern "C" void noteEnd(int) {
    ended = 1;
}
} // namespace

#ifdef _WIN32
// Windows' C library has no sigaction and no SIGHUP; a console's Ctrl+C and Ctrl+Break come as
// SIGINT and SIGBREAK. It puts a handler back to the default once it has run: the first signal
// is all the game needs.
void catchEndSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGBREAK})
        std::signal(signal, noteEnd);
}
#else
void catchEndSignals() {
    struct sigaction action {};
    action.sa_handler = noteEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // the frame goes on to its end, where the loop looks
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}
#endif

bool endSignalled() {
    return ended != 0;
}
