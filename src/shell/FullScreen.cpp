#include "FullScreen.hpp"

#include "GameWindow.hpp"

#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/WindowStyle.hpp>

bool FullScreen::toggle(sf::RenderWindow& window) {
    if (!full) {
        windowSize = window.getSize();
        windowPosition = window.getPosition();
        full = true;
        return openGameWindow(window, sf::VideoMode::getDesktopMode(), sf::Style::Fullscreen);
    }
    full = false;
    const bool syncRefused =
        openGameWindow(window, sf::VideoMode(windowSize.x, windowSize.y), sf::Style::Default);
    window.setPosition(windowPosition);
    return syncRefused;
}
