#pragma once

#include <cstddef>
#include <string>

// Whether SFML got an audio device to play on. SFML asks for one when the first sound object is
// made; with none it only prints a line and carries on.
bool audioDeviceOpen();

// False for a WAV file that SFML 2.5 cannot even be asked to open: its reader divides by the
// sample size of the "fmt " chunk when it reaches the "data" chunk, so a file with no "fmt "
// chunk before "data" kills the game with a division by zero. False too for anything there but
// a regular file (links followed): SFML would block on a named pipe. Anything else is for SFML
// to accept or refuse.
bool soundFileSafe(const std::string& file);
bool soundDataSafe(const void* data, std::size_t size);
