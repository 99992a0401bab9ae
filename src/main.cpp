#include "AudioDevice.hpp"
#include "Display.hpp"
#include "Game.hpp"

#include <exception>
#include <iostream>

int main() {
    try {
        // Before the Game: its window and pictures would make SFML abort without a display.
        requireDisplay();
        // Before the Game too: its music is the first sound object, and SFML would open the
        // device for it out loud.
        const bool sound = openAudioDevice();
        Game game(sound);
        if (!sound)
            std::cerr << "trudgemoor: no audio device; playing without sound\n";
        game.run();
    } catch (const NoDisplayError& error) {
        std::cerr << "trudgemoor: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        // A picture or the font missing or empty, or a resource folder that cannot be read: the
        // message says which, and what to do.
        std::cerr << "trudgemoor: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
