#include "DisplayLoss.hpp"

#include <X11/Xlib.h>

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
}
