#include "GameWindow.hpp"

#include "FramePacer.hpp"
#include "ResourceNames.hpp"
#include "SfmlMessages.hpp"
#include "WindowIcon.hpp"
#include "WindowManners.hpp"
#include "WindowPlacement.hpp"

#include <SFML/System/Err.hpp>

#include <string>

namespace {
const char* const title = "Trudgemoor";
} // namespace

bool openGameWindow(sf::RenderWindow& window,
                    const std::function<WindowPlace(const FrameExtents&)>& place) {
    // A driver that cannot switch vertical sync on is reported on SFML's error stream, already
    // while the window opens; the frame pacer takes over then, and the player need not read it.
    std::string report;
    {
        const SfmlMessagesKept kept;
        const sf::WindowHandle made = makeWindow(
            [&place](const FrameExtents& frame) {
                const WindowPlace placed = place(frame);
                return ScreenRect{placed.frameCorner.x, placed.frameCorner.y, placed.inside.width,
                                  placed.inside.height};
            },
            title, leastWindowSide);
        if (made) {
            drawIn(window, made);
        } else {
            const WindowPlace placed = place(FrameExtents());
            window.create(sf::VideoMode(static_cast<unsigned>(placed.inside.width),
                                        static_cast<unsigned>(placed.inside.height), 32),
                          title, sf::Style::Default, sf::ContextSettings());
            window.setPosition(placed.frameCorner);
        }
        window.setVerticalSyncEnabled(true);
        report = kept.text();
    }
    const bool syncRefused = verticalSyncRefused(report, sf::err());
    // A held key toggles once: the shell's keys act on presses, and repeats are none.
    window.setKeyRepeatEnabled(false);
    setWindowManners(window.getSystemHandle(), leastWindowSide);
    setWindowIcon(window, resources::windowIcon);
    return syncRefused;
}
