#pragma once

#include <X11/Xlib.h>

#include <vector>

// The game's own connection to the X display, beside SFML's: the desktop's monitors and work
// area and the window's dealings with the window manager are asked on it. Opened at the first
// call, kept for the run; null where no display can be opened.
Display* xConnection();

// The atom of that name on the game's connection.
Atom xAtom(const char* name);

// A window property of 32-bit items (CARDINAL, ATOM, WINDOW), as longs; empty where it is not set
// or the window is gone.
std::vector<long> xLongs(Window window, const char* property, Atom type);

// X errors on one connection noted while it lives, not fatal: Xlib's default handler would end
// the game with five lines of its own. Every request about a window that another client owns
// (the window manager's, which may be gone by the time it arrives) is made under one; errors
// on other connections go to the handler there was. Nests.
class XErrorsCaught {
  public:
    explicit XErrorsCaught(Display* display);
    ~XErrorsCaught();
    XErrorsCaught(const XErrorsCaught&) = delete;
    XErrorsCaught& operator=(const XErrorsCaught&) = delete;
    // Whether any came since it was made, the requests made so far answered first.
    bool seen();

  private:
    Display* display;
    Display* watchedBefore = nullptr;
    bool outerSeen = false;
};

// SFML's own connection reads the window manager's check window as it makes its first window
// (whether the desktop follows the EWMH): a window manager that died leaves that property
// naming a window that no longer exists. While one of these lives, a failed property read on
// any connection is let pass: the reader sees no property, as for a desktop without one.
class XPropertyErrorsPass {
  public:
    XPropertyErrorsPass();
    ~XPropertyErrorsPass();
    XPropertyErrorsPass(const XPropertyErrorsPass&) = delete;
    XPropertyErrorsPass& operator=(const XPropertyErrorsPass&) = delete;
};

// The window a live window manager keeps to say it runs (_NET_SUPPORTING_WM_CHECK on the root,
// naming itself too); None where none runs, or the one that set it has died and left the
// property behind.
Window windowManagerCheck();
