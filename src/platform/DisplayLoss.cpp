#include "DisplayLoss.hpp"

#include <X11/Xlib.h>

#include <csignal>
#include <unistd.h>

namespace {
// Xlib ends the process when this returns; nothing may be asked of the display any more, and
// nothing of the run's can be shut down in order without it. write() is safe wherever it fails.
int displayWentAway(Display*) {
    static const char line[] = "trudgemoor: the X display went away\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    _exit(1);
}
} // namespace

void reportDisplayLoss() {
    XSetIOErrorHandler(displayWentAway);
    // A request written to a server that has gone would end the process by SIGPIPE before Xlib
    // sees the loss; ignored, the write fails and Xlib calls the handler above.
    std::signal(SIGPIPE, SIG_IGN);
}
