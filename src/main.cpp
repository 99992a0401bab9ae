#include "Audio.hpp"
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
        Game game;
        if (!sound)
            std::cerr << "trudgemoor: no audio device; playing without sound\n";
        game.run();
    } catch (const NoDisplayError& error) {
        std::cerr << "trudgemoor: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        // A missing picture or font, or a resource folder that cannot be read.
        std::cerr << "trudgemoor: " << error.what() << '\n'
                  << "trudgemoor: the game reads res/ in the folder it is started from; "
                     "start it from its own folder\n";
        return 1;
    }
    return 0;
}
