#include "WindowIcon.hpp"

#include "PictureCheck.hpp"
#include "SfmlMessages.hpp"

#include <SFML/Graphics/Image.hpp>

bool setWindowIcon(sf::Window& window, const std::string& file) {
    // Never a named pipe, nor a PNG that would stall SFML's decoder (see pictureFileSafe).
    if (!pictureFileSafe(file))
        return false;
    sf::Image icon;
    bool loaded = false;
    {
        const SfmlMessagesKept quiet; // a bad icon is not worth a line
        loaded = icon.loadFromFile(file);
    }
    // X refuses an icon of 2048 × 2048 or more with BadLength, which ends the game. A window
    // icon is drawn far smaller than 256 × 256, so a larger picture leaves the desktop's own.
    const unsigned largestIcon = 256;
    if (!loaded || icon.getSize().x > largestIcon || icon.getSize().y > largestIcon)
        return false;
    window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    return true;
}
