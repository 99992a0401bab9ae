#pragma once

// Whether SFML got an audio device to play on. SFML asks for one when the first sound object is
// made; with none it only prints a line and carries on.
bool audioDeviceOpen();

// Has SFML open its audio device, once for the run, with stderr and SFML's error stream pointed
// away meanwhile: without a sound card OpenAL Soft, ALSA and SFML print a hundred lines on the
// way to finding none. Without a device, SFML's reports of the OpenAL calls that then fail (every
// sound object makes some, at its making and at exit) are dropped from its error stream for the
// rest of the run; with one, its reports of memory run out, said instead once in
// outOfMemoryLine; its other messages still pass. OpenAL Soft's settings files that are not fit
// to read are not read, each named in one line (AudioSettingsBounded). Returns
// audioDeviceOpen(), and prints nothing else: saying that the game plays without sound is the
// caller's.
bool openAudioDevice();

// What the game says, once, where the sound library ran out of memory.
constexpr const char* outOfMemoryLine =
    "trudgemoor: ran out of memory for the sounds; some may be silent; close other programs or "
    "give the game more memory\n";
