#pragma once

#include <string>

// Delivers the command line's answer (--help, --version, a refused argument): `out` to the
// standard output, `err` to the standard error. A Windows program of the desktop has neither
// unless its starter gave it some: there they go to the console it was started from
// (AttachConsole), and with no console to a message box.
void writeCommandLineAnswer(const std::string& out, const std::string& err);
