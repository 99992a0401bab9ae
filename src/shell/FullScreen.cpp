#include "FullScreen.hpp"

#include "GameWindow.hpp"

#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/WindowStyle.hpp>

void FullScreen::toggle(sf::RenderWindow& window) {
    if (!full) {
        windowSize = window.getSize();
        windowPosition = window.getPosition();
        full = true;
        openGameWindow(window, sf::VideoMode::getDesktopMode(), sf::Style::Fullscreen);
        return;
    }
    full = false;
    openGameWindow(window, sf::VideoMode(windowSize.x, windowSize.y), sf::Style::Default);
    window.setPosition(windowPosition);
}
