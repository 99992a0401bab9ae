#pragma once

#include "Desktop.hpp"

#include <SFML/Window/Window.hpp>
#include <SFML/Window/WindowHandle.hpp>

#include <functional>

// How the window manager dresses the game's window: its decorations' widths on each side.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Whether a window manager runs that can put a window in full screen itself
// (_NET_SUPPORTING_WM_CHECK names a live window and _NET_SUPPORTED lists
// _NET_WM_STATE_FULLSCREEN). Where none does, or the one there was has died, the game moves and
// sizes its window itself. Asked afresh each time: a window manager may die during play.
bool windowManagerRuns();

// Makes the game's window where `place` puts it for a frame (the frame's corner, and the
// inside's size): asked with none, and again before the window shows with the one the window
// manager says it will add, where it says (_NET_REQUEST_FRAME_EXTENTS). Titled, with its manners,
// and shown, for SFML to draw in (drawIn): SFML makes its own at a height worked out from the
// width, which window managers that keep a window's first size show so. Null where the platform
// leaves the making to SFML (Windows, whose SFML centres a window rightly).
sf::WindowHandle makeWindow(const std::function<ScreenRect(const FrameExtents&)>& place,
                            const char* title, int leastSide);
// SFML's window (a RenderWindow too) on the one makeWindow made.
void drawIn(sf::Window& window, sf::WindowHandle made);

// What the game says of its window to the desktop: a least size (WM_NORMAL_HINTS), its process
// (_NET_WM_PID) and the machine it runs on (WM_CLIENT_MACHINE), so that force-quit dialogs and
// `xdotool search --pid` find it where no window manager adds them.
void setWindowManners(sf::WindowHandle window, int leastSide);

// The window manager's decorations around the window (_NET_FRAME_EXTENTS), waited for a moment
// after the window is first shown (it sets them as it takes the window on); where it publishes
// none, what its frame window adds round the game's; none without a window manager.
FrameExtents frameExtents(sf::WindowHandle window);

// Asks the window manager to put the window in full screen on its monitor, or to take it out.
void askFullScreen(sf::WindowHandle window, bool on);
// Whether the window manager shows the window in full screen now (_NET_WM_STATE), by the game's
// asking or its own toggle.
bool shownFullScreen(sf::WindowHandle window);

// Where no window manager runs: writes the window's own _NET_WM_STATE as full screen or not, as
// the game has made it, so that one that starts later (or a pager) reads it rightly, and a dead
// one's full screen is not left there.
void markFullScreen(sf::WindowHandle window, bool on);
// The window's inside on the desktop, as the display has it now.
ScreenRect windowArea(sf::WindowHandle window);
// Moves and sizes the window's inside, and raises it: the game's own full screen where no
// window manager runs.
void setWindowArea(sf::WindowHandle window, int x, int y, int width, int height);
