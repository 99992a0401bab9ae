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

bool openGameWindow(sf::RenderWindow& window, const ScreenRect& inside) {
    // A driver that cannot switch vertical sync on is reported on SFML's error stream, already
    // while the window opens; the frame pacer takes over then, and the player need not read it.
    std::string report;
    {
        const SfmlMessagesKept kept;
        const sf::WindowHandle made =
            makeWindow(inside.x, inside.y, inside.width, inside.height, title, leastWindowSide);
        if (made) {
            drawIn(window, made);
        } else {
            window.create(sf::VideoMode(static_cast<unsigned>(inside.width),
                                        static_cast<unsigned>(inside.height), 32),
                          title, sf::Style::Default, sf::ContextSettings());
            window.setPosition(sf::Vector2i(inside.x, inside.y));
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
