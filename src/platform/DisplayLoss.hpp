#pragma once

// From here on, a display that goes away (the X server ended, the session closed) ends the game
// at once with one line of its own, "trudgemoor: the X display went away", and status 1,
// instead of Xlib's lines and the audio library's on the way out.
void reportDisplayLoss();
