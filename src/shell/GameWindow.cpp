#include "GameWindow.hpp"

#include "FramePacer.hpp"
#include "ResourceNames.hpp"
#include "WindowIcon.hpp"

#include <SFML/System/Err.hpp>

#include <sstream>

bool openGameWindow(sf::RenderWindow& window, sf::VideoMode mode, sf::Uint32 style) {
    // A driver that cannot switch vertical sync on is reported on SFML's error stream, already
    // while the window opens; the frame pacer takes over then, and the player need not read it.
    std::ostringstream report;
    std::streambuf* const errors = sf::err().rdbuf(report.rdbuf());
    window.create(mode, "Trudgemoor", style, sf::ContextSettings());
    window.setVerticalSyncEnabled(true);
    sf::err().rdbuf(errors);
    const bool syncRefused = verticalSyncRefused(report.str(), sf::err());
    setWindowIcon(window, resources::windowIcon);
    return syncRefused;
}
