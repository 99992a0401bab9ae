#pragma once

// Whether SFML got an audio device to play on. SFML asks for one when the first sound object is
// made; with none it only prints a line and carries on.
bool audioDeviceOpen();
