#pragma once

#include "Background.hpp"
#include "Banner.hpp"
#include "Effects.hpp"
#include "Entity.hpp"
#include "Finish.hpp"
#include "Ground.hpp"
#include "Monster.hpp"
#include "Player.hpp"
#include "SoundCues.hpp"
#include "WorldEvents.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Clock.hpp>

#include <functional>
#include <optional>
#include <string>

// The four keys the game reads, as held at one moment.
struct KeyState {
    bool right = false;
    bool left = false;
    bool jump = false;   // Z
    bool attack = false; // X
};

KeyState readKeyboard();

// The longest wait, in whole ms of the step clock, that still runs no update step: a step runs
// once more than this has passed, so at least 12 ms lie between the end of one and the next.
constexpr int longestWaitWithoutStepMs = 11;
bool updateDue(sf::Time sinceStep);

// The commands of one update step, in their order: walk, jump, attack.
void applyControls(Player& player, const KeyState& keys, const EntityList& entities);
// Every entity ticks in list order, each with a copy of its own.
void tickEntities(const EntityList& entities);
std::string statusString(int leftSand, double leakage, sf::Time sinceStart);
std::string finishString(sf::Time sinceStart);

// Gives the window the picture in `file` as its icon. Without a readable picture the window keeps
// the desktop's default icon and nothing is printed: the game plays the same. Returns whether
// the icon was set.
bool setWindowIcon(sf::Window& window, const std::string& file);

// The game shell: owns the window, the music, the clocks, the status line and the world.
// Members are declared in the order of start-up, so they go in the reverse order at the end.
class Game {
  public:
    // Fills the catalogue from res/ under the working directory, starts the music, opens the
    // window and builds the world. Throws when a picture or font the game needs is missing.
    Game();

    // The frame loop with the live keyboard and the real clocks, until the window closes. Where
    // vertical sync holds no frame back, frames are paced to about 60 a second (FramePacer).
    void run();

    // One frame: drain events, maybe one update step, then what the frame shows (drawFrame),
    // displayed. Returns whether the update step ran. `keys` is asked only when a step runs.
    bool frame(sf::Time sinceStep, sf::Time sinceStart, const std::function<KeyState()>& keys);
    // Escape and the close button close the window; a resize fits the scene into it; focus
    // comes and goes.
    void handleEvent(const sf::Event& event);
    void updateStep(const KeyState& keys, sf::Time sinceStart);
    void draw(sf::RenderTarget& target) const;
    // What a frame shows: black, and the scene once the first update step has placed the world.
    void drawFrame(sf::RenderTarget& target) const;

    sf::RenderWindow& getWindow() { return window; }
    sf::Time timeSinceStep() const { return stepClock.getElapsedTime(); }
    const EntityList& getEntities() const { return entities; }
    Player& getPlayer() { return world->player; }
    const sf::Text& getStatusText() const { return statusText; }
    const sf::Text& getFinishBanner() const { return finishBanner.getText(); }
    const SoundCues& getSoundCues() const { return cues; }
    const Effects& getEffects() const { return effects; }
    bool finishReached() const { return world->finishFlag; }
    sf::SoundSource::Status musicStatus() const { return music.getStatus(); }

  private:
    struct World {
        World(); // defined in Game.cpp, so that clang too can build it inside the optional
        bool finishFlag;
        Player player;
        Ground ground;
        Background background;
    };

    void startMusic();
    void openWindow();
    void setUpStatusText();
    void assembleWorld();
    void drawLayers(sf::RenderTarget& target) const;
    // The keyboard as held now, but only while the window has focus: the live key state is the
    // whole desktop's, and keys typed into another window are not the game's.
    KeyState liveKeys() const;
    void fitScene(sf::Vector2u size);
    void filterScaledPictures();
    void filterForScale();
    void showFinish(sf::Time sinceStart);
    void giveFeedback(const WorldState& before, sf::Time sinceStart);

    sf::Music music;
    sf::RenderWindow window;
    bool syncRefused = false; // the driver would not switch vertical sync on
    bool focused = false;
    bool sceneIsScaled = false;
    bool picturesFiltered =
        false;                // the pictures drawn at scale 1, as the catalogue loads them: plain
    bool worldPlaced = false; // by the first update step
    sf::Clock stepClock;
    sf::Clock gameClock;
    sf::Text statusText;
    Banner finishBanner;
    EntityList entities;
    std::optional<World> world;
    SoundCues cues{music};
    Effects effects;
    sf::Time frameTime; // the game clock's reading handed to this frame, for the effects
};
