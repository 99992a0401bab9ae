#include "WindowIcon.hpp"

#include "PictureCheck.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

bool setWindowIcon(sf::Window& window, const std::string& file) {
    // Never a named pipe, nor a PNG that would stall SFML's decoder (see pictureFileSafe).
    if (!pictureFileSafe(file))
        return false;
    sf::Image icon;
    std::streambuf* const errors = sf::err().rdbuf(nullptr);
    const bool loaded = icon.loadFromFile(file);
    sf::err().rdbuf(errors);
    // X refuses an icon of 2048 × 2048 or more with BadLength, which ends the game. A window
    // icon is drawn far smaller than 256 × 256, so a larger picture leaves the desktop's own.
    const unsigned largestIcon = 256;
    if (!loaded || icon.getSize().x > largestIcon || icon.getSize().y > largestIcon)
        return false;
    window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    return true;
}
