// Plays the real game by a script and saves what the window shows at chosen moments, for the
// README and for reviewing the art: ./trudgemoor_screenshots OUTPUT_FOLDER (run from the project).
#include "Game.hpp"
#include "Monster.hpp"
#include "globals.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <filesystem>
#include <iostream>

namespace {
KeyState walkingRight() {
    KeyState keys;
    keys.right = true;
    return keys;
}

KeyState swinging() {
    KeyState keys;
    keys.attack = true;
    return keys;
}

class Script {
  public:
    explicit Script(std::filesystem::path folder) : folder(std::move(folder)) {}

    void frames(int count, KeyState keys = {}) {
        for (int i = 0; i < count; ++i) {
            game.frame(sf::milliseconds(12), gameTime, [keys] { return keys; });
            gameTime += sf::milliseconds(16);
        }
    }
    // Swings until the Monster is dead.
    void killMonster() {
        auto* monster = dynamic_cast<Monster*>(findEntity("Monster", game.getWorld().entities));
        for (int i = 0; i < 200 && monster && monster->getHealth() > 0; ++i)
            frames(1, swinging());
    }
    void save(const std::string& name) {
        sf::Texture shot;
        shot.create(game.getWindow().getSize().x, game.getWindow().getSize().y);
        shot.update(game.getWindow());
        const std::filesystem::path file = folder / (name + ".png");
        if (!shot.copyToImage().saveToFile(file.string()))
            throw std::runtime_error("cannot write " + file.string());
        std::cout << file.string() << '\n';
    }

  private:
    std::filesystem::path folder;
    Game game;
    sf::Time gameTime;
};
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: trudgemoor_screenshots OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        Script script(argv[1]);
        script.frames(70); // land on the ground
        script.frames(60, walkingRight());
        script.save("walking");
        script.frames(230, walkingRight()); // far along, the wisp left behind, the cairn ahead
        script.frames(170);                 // stand and let the wisp catch up from behind
        script.save("screenshot");
        script.killMonster(); // the wisp hit where it hovers by the bag
        script.frames(3);     // the last blow lit, the picture shrinking
        script.save("blow");
        script.frames(80, walkingRight()); // at the cairn
        script.frames(1);
        script.save("finish");
    } catch (const std::exception& error) {
        std::cerr << "trudgemoor_screenshots: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
