#pragma once

#include <X11/Xlib.h>

#include <vector>

// The game's own connection to the X display, beside SFML's: the desktop's monitors and work
// area and the window's dealings with the window manager are asked on it. Opened at the first
// call, kept for the run; null where no display can be opened.
Display* xConnection();

// The atom of that name on the game's connection.
Atom xAtom(const char* name);

// A window property of 32-bit items (CARDINAL, ATOM, WINDOW), as longs; empty where it is not set.
std::vector<long> xLongs(Window window, const char* property, Atom type);
