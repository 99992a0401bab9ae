#include "Game.hpp"

#include "AssetManager.hpp"
#include "AudioDevice.hpp"
#include "EndSignals.hpp"
#include "FramePacer.hpp"
#include "GameWindow.hpp"
#include "Music.hpp"
#include "ResourceNames.hpp"
#include "Resources.hpp"
#include "Scene.hpp"
#include "Stops.hpp"
#include "WindowManners.hpp"
#include "WindowPlacement.hpp"
#include "WindowShown.hpp"
#include "WorldClock.hpp"
#include "globals.hpp"

#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>

bool updateDue(sf::Time sinceStep) {
    return sinceStep.asMilliseconds() > longestWaitWithoutStepMs;
}

void tickEntities(const EntityList& entities) {
    for (Entity* entity : entities)
        entity->tick(entities);
}

Game::Game(bool soundDevice) : soundDevice(soundDevice) {
    loadResources(); // stops here, before the window, without every picture and the font
    effects.setPainter([this](sf::RenderTarget& target, const sf::Sprite& sprite) {
        canvas.drawPicture(target, sprite);
    });
    canvas.filterFirstShown();
    musicTrouble = startMusic(music, soundDevice);
    openWindow();
    stepClock.restart();
    gameClock.restart();
    WorldClock::follow(sf::Time::Zero); // the world's clocks read the game clock from here on
    setUpTexts();
    assembleWorld();
}

// Centred on the pointer's monitor, inside what its panels leave: the scene's size where that
// fits with the window manager's frame, else the largest square that does. Made there at that
// size. Where the window manager tells its frame only once it has taken the window on, the
// window is placed again then.
void Game::openWindow() {
    const Desktop desktop = readDesktop();
    desktopChanged(); // listening from here on
    const ScreenRect usable = usableArea(desktop, monitorAt(desktop, desktop.pointer));
    const auto place = [&usable](const FrameExtents& frame) {
        return placeWindow(usable, frame, static_cast<int>(scene::windowWidth));
    };
    syncRefused = openGameWindow(window, place);
    const sf::WindowHandle handle = window.getSystemHandle();
    const FrameExtents frame = frameExtents(handle);
    if (frame.left || frame.right || frame.top || frame.bottom) {
        const WindowPlace placed = place(frame);
        if (!(windowArea(handle) == placed.inside)) {
            const auto side = static_cast<unsigned>(placed.inside.width);
            window.setSize(sf::Vector2u(side, side));
            window.setPosition(placed.frameCorner);
        }
    }
    canvas.fit(window, window.getSize());
    focused = window.hasFocus();
    notFocusedYet = !focused;
}

void Game::setUpTexts() {
    const sf::Font& font = AssetManager::getFonts(statusFontKey);
    statusLine.setFont(font);
    finishBanner.setFont(font);
    effects.setFont(font);
    pause.setFont(font);
    mute.setFont(font);
    hint.setFont(font);
}

void Game::assembleWorld() {
    world.emplace();
    // The Monster and the Finish last as long as the process: they are never released.
    world->wisp = new Monster();
    world->finish = new Finish();
    world->entities = {&world->player, world->wisp, world->finish, &world->ground,
                       &world->background};
}

void Game::run() {
    setPauseOnFocusLoss(true);
    pads.pickUpPlugged();
    hint.showPad(pads.anyPlugged());
    watchStops(window.getSystemHandle());
    FramePacer pacer(syncRefused);
    sf::Clock frameClock;
    SuspendClocks suspendClocks = readSuspendClocks();
    sf::Time previousReading = gameClock.getElapsedTime();
    while (window.isOpen()) {
        // Closed as by its close button: the frame still completes, and the loop ends.
        if (endSignalled())
            window.close();
        const sf::Time reading = gameClock.getElapsedTime();
        const SuspendClocks clocks = readSuspendClocks();
        if (stopEnded() || sleptBetween(suspendClocks, clocks))
            stopped(previousReading);
        suspendClocks = clocks;
        previousReading = reading;
        const long shownBefore = canvas.framesShown();
        frame(stepClock.getElapsedTime(), reading, [this] { return liveKeys(); });
        if (canvas.framesShown() == shownBefore) {
            sf::sleep(sf::microseconds(FramePacer::pacedFrameMicroseconds));
            pacer.slept();
        } else if (const sf::Time rest = pacer.restAfter(frameClock.getElapsedTime());
                   rest > sf::Time::Zero) {
            sf::sleep(rest);
        }
        frameClock.restart();
    }
}

void Game::stopped(sf::Time previousReading) {
    pause.pause(previousReading);
}

KeyState Game::liveKeys() const {
    return focused ? eitherPressing(readKeyboard(), padKeys(readPads())) : KeyState{};
}

bool Game::frame(sf::Time sinceStep, sf::Time sinceStart, const std::function<KeyState()>& keys) {
    clockReading = sinceStart;
    WorldClock::follow(sinceStart);
    frameTime = pause.played(sinceStart);
    sf::Event event;
    while (window.pollEvent(event))
        handleEvent(event);
    if (screenSwitchAsked)
        switchScreen();
    screen.followDesktop(window);
    showPointer();
    // Closing does not cut the frame short; the loop ends at its next test.
    const bool stepped = !pause.paused() && updateDue(sinceStep);
    if (stepped) {
        const KeyState held = keys();
        if (anyHeld(held))
            hint.dismiss(frameTime);
        updateStep(held, frameTime);
        worldPlaced = true;
    }
    if (worldPlaced)
        banners.follow(finishBanner,
                       effects.emptyBagShown() ? &effects.getEmptyBagBanner() : nullptr,
                       world->finish->getSprite().getGlobalBounds(),
                       statusLine.getText().getGlobalBounds(), frameTime);
    // Asked only at rest: minimised, a window loses the focus, and that pauses the live game.
    const bool minimised =
        pause.paused() && window.isOpen() && windowMinimised(window.getSystemHandle());
    if (!rest.draws(sinceStart, pause.paused(), minimised))
        return stepped;
    requestFrame();
    canvas.show(window);
    return stepped;
}

void Game::handleEvent(const sf::Event& event) {
    // A pad's stick sends a stream of small moves, which change nothing shown.
    if (event.type == sf::Event::Resized)
        rest.ask(RestPolicy::resizeFrames);
    else if (event.type != sf::Event::JoystickMoved)
        rest.ask();
    switch (event.type) {
    case sf::Event::Closed:
        window.close();
        break;
    case sf::Event::KeyPressed:
        if (!repeats.repeated(event.key.code))
            keyPressed(event.key);
        break;
    case sf::Event::KeyReleased:
        repeats.released(event.key.code, sf::Keyboard::isKeyPressed(event.key.code));
        break;
    case sf::Event::Resized:
        // A minimised window may report no area; the scene keeps its place until it is back.
        if (event.size.width > 0 && event.size.height > 0)
            canvas.fit(window, sf::Vector2u(event.size.width, event.size.height));
        screen.follow(window); // the window manager's own toggle resizes too
        break;
    case sf::Event::MouseMoved:
        pointer.moved(clockReading);
        break;
    case sf::Event::LostFocus:
        focusLost();
        break;
    case sf::Event::GainedFocus:
        focused = true; // still paused, until the player says to go on
        notFocusedYet = false;
        break;
    case sf::Event::JoystickConnected:
        pads.pluggedIn(event.joystickConnect.joystickId);
        hint.showPad(pads.anyPlugged());
        break;
    case sf::Event::JoystickDisconnected:
        if (pads.pulledOut(event.joystickConnect.joystickId))
            pause.pause(clockReading);
        hint.showPad(pads.anyPlugged());
        break;
    case sf::Event::JoystickButtonPressed:
        padPressed(event.joystickButton);
        break;
    case sf::Event::JoystickMoved:
        padMoved(event.joystickMove);
        break;
    default:
        break;
    }
}

void Game::focusLost() {
    // A window reports losses it never had the focus for: a new one (at the start, or made anew
    // by a full-screen switch) before its own first gain, and losses it has got over by the time
    // they are read.
    if (notFocusedYet || window.hasFocus())
        return;
    focused = false;
    if (pauseOnFocusLoss)
        pause.pause(clockReading);
}

void Game::keyPressed(const sf::Event::KeyEvent& key) {
    // Only play sends the hint away: full screen, sound and pause are what a player tries first.
    if (keyPlays(key.code))
        hint.dismiss(frameTime);
    if (const std::optional<Action> action = actionOf(key))
        act(*action);
}

// The game's own actions; the hero's are read as held, each step.
void Game::act(Action action) {
    switch (action) {
    case Action::Quit:
        window.close();
        break;
    case Action::Pause:
        pause.toggle(clockReading);
        break;
    case Action::FullScreen:
        screenSwitchAsked = true;
        break;
    case Action::Sound:
        mute.toggle();
        break;
    default:
        break;
    }
}

// Like the keys, a pad counts only while the window has focus.
void Game::padPressed(const sf::Event::JoystickButtonEvent& button) {
    if (!focused)
        return;
    pads.used(button.joystickId);
    if (padButtonPlays(button.button))
        hint.dismiss(frameTime);
    if (const std::optional<Action> action = actionOfButton(button.button))
        act(*action);
}

void Game::padMoved(const sf::Event::JoystickMoveEvent& move) {
    if (!focused || !padAxisWalks(move.axis, move.position))
        return;
    pads.used(move.joystickId);
    hint.dismiss(frameTime);
}

// The same window in the other mode; the scene is fitted in when its new size is reported.
void Game::switchScreen() {
    screenSwitchAsked = false;
    screen.toggle(window);
    pointer.moved(clockReading); // shown for a while on arriving too
}

void Game::showPointer() {
    const bool shown = pointer.shown(clockReading, screen.on());
    if (shown != pointerVisible) {
        window.setMouseCursorVisible(shown);
        rest.ask();
    }
    pointerVisible = shown;
}

void Game::updateStep(const KeyState& keys, sf::Time played) {
    const WorldState before = readWorld(world->player, world->entities, world->finishFlag);
    applyControls(world->player, keys, world->entities);
    tickEntities(world->entities);
    giveFeedback(before, played);
    statusLine.update(world->player.getLeftSand(), world->player.getLeakage(), played);
    if (world->finishFlag && !finishBanner.shown())
        finishBanner.setString(finishString(played));
    stepClock.restart();
}

// What the step did is heard and seen.
void Game::giveFeedback(const WorldState& before, sf::Time played) {
    const WorldState after = readWorld(world->player, world->entities, world->finishFlag);
    const WorldEvents events = eventsBetween(before, after);
    cues.play(events, before, after, played);
    effects.react(events, before, after, played);
}

Canvas& Game::requestFrame() {
    canvas.begin(worldPlaced);
    // What paints itself reads the game as it stands when drawn, each closure small enough that
    // it takes nothing from the heap frame after frame.
    canvas.strip(Layer::backdrop, world->background.getSprite());
    canvas.picture(Layer::wisp, world->wisp->getSprite());
    canvas.picture(Layer::finish, world->finish->getSprite());
    canvas.painted(Layer::hero, [this](sf::RenderTarget& t) {
        effects.drawHero(t, world->player.getSprite(), frameTime);
    });
    canvas.painted(Layer::bag, [this](sf::RenderTarget& t) {
        effects.drawBag(t, world->player.getBagSprite(), frameTime);
    });
    canvas.painted(Layer::wispThrough, [this](sf::RenderTarget& t) {
        effects.drawWispThrough(t, world->player.getSprite(), world->player.getBagSprite());
    });
    canvas.painted(Layer::hits, [this](sf::RenderTarget& t) { effects.drawHits(t, frameTime); });
    canvas.strip(Layer::ground, world->ground.getSprite());
    canvas.text(Layer::status, statusLine.getText());
    canvas.painted(Layer::finishBanner,
                   [this](sf::RenderTarget& t) { finishBanner.draw(t, banners.finishAt()); },
                   {nullptr, &finishBanner, banners.finishAt()});
    canvas.painted(Layer::emptyBagBanner,
                   [this](sf::RenderTarget& t) { effects.drawBanners(t, banners.emptyBagAt()); },
                   {nullptr, &effects.getEmptyBagBanner(), banners.emptyBagAt()});
    canvas.painted(Layer::hint, [this](sf::RenderTarget& t) { hint.draw(t, frameTime); },
                   {&hint.getText(), nullptr, {}});
    if (mute.muted())
        canvas.text(Layer::soundNote, mute.getNote());
    canvas.painted(Layer::pause, [this](sf::RenderTarget& t) { pause.draw(t); },
                   {&pause.getBanner().getText(), nullptr, {}});
    return canvas;
}
