#include "GameWindow.hpp"

#include "FramePacer.hpp"
#include "ResourceNames.hpp"
#include "SfmlMessages.hpp"
#include "WindowIcon.hpp"
#include "WindowManners.hpp"
#include "WindowPlacement.hpp"

#include <SFML/System/Err.hpp>

#include <string>

bool openGameWindow(sf::RenderWindow& window, sf::VideoMode mode, sf::Uint32 style) {
    // A driver that cannot switch vertical sync on is reported on SFML's error stream, already
    // while the window opens; the frame pacer takes over then, and the player need not read it.
    std::string report;
    {
        const SfmlMessagesKept kept;
        window.create(mode, "Trudgemoor", style, sf::ContextSettings());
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
