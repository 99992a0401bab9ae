#pragma once

#include "AudioDevice.hpp"
#include "Background.hpp"
#include "Banner.hpp"
#include "BannerPlaces.hpp"
#include "Canvas.hpp"
#include "ControlTable.hpp"
#include "Controls.hpp"
#include "Effects.hpp"
#include "Entity.hpp"
#include "Finish.hpp"
#include "FullScreen.hpp"
#include "GameWorld.hpp"
#include "Gamepad.hpp"
#include "Ground.hpp"
#include "KeysHint.hpp"
#include "Monster.hpp"
#include "MusicStream.hpp"
#include "Mute.hpp"
#include "Pause.hpp"
#include "Player.hpp"
#include "PointerRest.hpp"
#include "RepeatFilter.hpp"
#include "RestPolicy.hpp"
#include "SoundCues.hpp"
#include "StatusLine.hpp"
#include "WorldEvents.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>

#include <functional>
#include <optional>
#include <string>

// The longest wait, in whole ms of the step clock, that still runs no update step: a step runs
// once more than this has passed, so at least 12 ms lie between the end of one and the next.
constexpr int longestWaitWithoutStepMs = 11;
bool updateDue(sf::Time sinceStep);

// Every entity ticks in list order, each with a copy of its own.
void tickEntities(const EntityList& entities);

// The game shell: owns the window, the music, the clocks, the status line and the world, and
// says what each frame draws in which layer; the canvas decides how.
// Members are declared in the order of start-up, so they go in the reverse order at the end.
class Game {
  public:
    // Fills the catalogue from res/ under the working directory, starts the music, opens the
    // window and builds the world. Throws when a picture or font the game needs is missing.
    // `soundDevice`: whether the platform has a device to play on (openAudioDevice), asked once.
    explicit Game(bool soundDevice = openAudioDevice());

    // The frame loop with the live keyboard and pads and the real clocks, until the window closes
    // or SIGINT, SIGTERM or SIGHUP comes (EndSignals). Where vertical sync holds no frame back,
    // frames are paced to about 60 a second (FramePacer); a frame not drawn (RestPolicy) is
    // followed by a rest of one such frame, so events are still read as often.
    void run();
    // A stop of the process or a sleep of the machine ended (Stops) before this frame; the one
    // before began when the game clock read `previousReading`: a pause from then on, the stop
    // left out of the time played. A frame that is only late (a busy machine) is no pause: it
    // plays on, one step, as any slow frame.
    void stopped(sf::Time previousReading);
    // Whether losing the focus pauses the game. The live loop turns it on; frames driven with
    // handed-in keys (tests, benchmarks) share an X server with other windows, whose opening
    // takes the focus, and pause only when they ask.
    void setPauseOnFocusLoss(bool on) { pauseOnFocusLoss = on; }

    // One frame: drain events, maybe switch full screen, maybe one update step (none while
    // paused), then, unless the game rests (RestPolicy), what the frame shows (requestFrame),
    // displayed. Returns whether the update step ran. `keys` is asked only when a step runs.
    // `sinceStart` is the game clock's reading, which the world's clocks follow; the world, the
    // status line and the effects get the time played (the same until a pause).
    bool frame(sf::Time sinceStep, sf::Time sinceStart, const std::function<KeyState()>& keys);
    // Escape and the close button close the window; a resize fits the scene into it; focus
    // comes and goes (and going pauses); the keys and the pad's buttons of the shell's own.
    void handleEvent(const sf::Event& event);
    void updateStep(const KeyState& keys, sf::Time played);
    // What the frame shows as the game stands now, each thing in its layer, handed to the canvas
    // (black until the first update step has placed the world; the pause over all): the list
    // the window's frame draws, and what is read of a frame.
    Canvas& requestFrame();

    sf::RenderWindow& getWindow() { return window; }
    GameWorld& getWorld() { return *world; }
    const Pause& getPause() const { return pause; }
    const SoundCues& getSoundCues() const { return cues; }
    sf::SoundSource::Status musicStatus() const { return music.getStatus(); }
    // What to tell the player about the music: "" when it plays or there is none (Music.hpp).
    const std::string& getMusicTrouble() const { return musicTrouble; }
    bool fullScreen() const { return screen.on(); }
    sf::Time timeSinceStep() const { return stepClock.getElapsedTime(); }

  private:
    void openWindow();
    void setUpTexts();
    void assembleWorld();
    // The keyboard and the pads as held now, either pressing, but only while the window has
    // focus: the live state is the whole desktop's, and keys typed into another window are not
    // the game's.
    KeyState liveKeys() const;
    void focusLost();
    void keyPressed(const sf::Event::KeyEvent& key);
    void act(Action action);
    void padPressed(const sf::Event::JoystickButtonEvent& button);
    void padMoved(const sf::Event::JoystickMoveEvent& move);
    void switchScreen();
    void showPointer();
    void giveFeedback(const WorldState& before, sf::Time played);

    bool soundDevice;
    MusicStream music;
    std::string musicTrouble;
    sf::RenderWindow window;
    bool syncRefused = false; // the driver would not switch vertical sync on
    bool focused = false;
    bool notFocusedYet = true; // since the window was opened, or made anew, without it
    bool pauseOnFocusLoss = false;
    FullScreen screen;
    bool screenSwitchAsked = false; // by a key, done once the frame's events are drained
    RepeatFilter repeats;
    PointerRest pointer;
    bool pointerVisible = true;
    Canvas canvas;
    bool worldPlaced = false; // by the first update step
    RestPolicy rest;
    sf::Clock stepClock;
    sf::Clock gameClock;
    StatusLine statusLine;
    Banner finishBanner;
    std::optional<GameWorld> world;
    SoundCues cues{music, soundDevice};
    Effects effects;
    Pause pause{music, cues};
    Mute mute;
    Gamepads pads;
    KeysHint hint;
    BannerPlaces banners;
    sf::Time clockReading; // the game clock's, handed to this frame
    sf::Time frameTime;    // the time played by this frame, for the effects and the hint
};
