#include "Game.hpp"

#include <exception>
#include <iostream>

int main() {
    try {
        Game game;
        game.run();
    } catch (const std::exception& error) {
        // A missing picture or font, or a resource folder that cannot be read.
        std::cerr << "trudgemoor: " << error.what() << '\n'
                  << "trudgemoor: the game reads res/ in the folder it is started from; "
                     "start it from its own folder\n";
        return 1;
    }
    return 0;
}
