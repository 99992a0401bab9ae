#pragma once

// SIGINT, SIGTERM and SIGHUP (a Ctrl+C, a session's logout, a terminal closed) are caught from
// here on: the game then closes as its close button does, and exits with status 0, its audio
// device closed.
void catchEndSignals();
// Whether one of them has come.
bool endSignalled();
