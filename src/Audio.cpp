#include "Audio.hpp"

#include <AL/alc.h>

// SFML makes its one OpenAL context current as soon as it has a device.
bool audioDeviceOpen() {
    return alcGetCurrentContext() != nullptr;
}
