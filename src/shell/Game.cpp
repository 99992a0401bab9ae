#include "Game.hpp"

#include "AssetManager.hpp"
#include "AudioDevice.hpp"
#include "EndSignals.hpp"
#include "FramePacer.hpp"
#include "GameWindow.hpp"
#include "Music.hpp"
#include "ResourceNames.hpp"
#include "Resources.hpp"
#include "SceneScale.hpp"
#include "WindowManners.hpp"
#include "WindowPlacement.hpp"
#include "globals.hpp"

#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>

namespace {
// Where a banner's text goes: across the middle, its top clear of the status line.
const sf::Vector2f bannerHome(sceneSize / 2.f, 170.f);
constexpr float bannerGap = 12.f; // between two banners shown at once
} // namespace

bool updateDue(sf::Time sinceStep) {
    return sinceStep.asMilliseconds() > longestWaitWithoutStepMs;
}

void tickEntities(const EntityList& entities) {
    for (Entity* entity : entities)
        entity->tick(entities);
}

Game::Game() : Game(openAudioDevice()) {}

Game::Game(bool soundDevice) : soundDevice(soundDevice) {
    loadResources(); // stops here, before the window, without every picture and the font
    effects.setPainter([this](sf::RenderTarget& target, const sf::Sprite& sprite) {
        drawPicture(target, sprite);
    });
    filtering.filterFirstShown();
    musicTrouble = startMusic(music, soundDevice);
    openWindow();
    stepClock.restart();
    gameClock.restart();
    setUpTexts();
    assembleWorld();
}

// Centred on the pointer's monitor, inside what its panels leave: the scene's size where that
// fits with the window manager's frame, else the largest square that does. Made there at that
// size; the frame is known only once the window manager has taken the window on, so the window
// is placed again then, where it has one.
void Game::openWindow() {
    const Desktop desktop = readDesktop();
    desktopChanged(); // listening from here on
    const ScreenRect usable = usableArea(desktop, monitorAt(desktop, desktop.pointer));
    const int side = static_cast<int>(scene::windowWidth);
    syncRefused = openGameWindow(window, placeWindow(usable, FrameExtents(), side).inside);
    const FrameExtents frame = frameExtents(window.getSystemHandle());
    if (frame.left || frame.right || frame.top || frame.bottom) {
        const WindowPlace place = placeWindow(usable, frame, side);
        const auto framedSide = static_cast<unsigned>(place.inside.width);
        window.setSize(sf::Vector2u(framedSide, framedSide));
        window.setPosition(place.frameCorner);
    }
    fitScene(window.getSize());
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

Game::World::World() : finishFlag(false), player(&finishFlag) {}

void Game::assembleWorld() {
    world.emplace();
    entities.push_back(&world->player);
    // The Monster and the Finish last as long as the process: they are never released.
    entities.push_back(new Monster());
    entities.push_back(new Finish());
    entities.push_back(&world->ground);
    entities.push_back(&world->background);
}

void Game::run() {
    setPauseOnFocusLoss(true);
    pads.pickUpPlugged();
    hint.showPad(pads.anyPlugged());
    FramePacer pacer(syncRefused);
    sf::Clock frameClock;
    sf::Clock betweenFrames;
    sf::Time previousReading = gameClock.getElapsedTime();
    while (window.isOpen()) {
        // Closed as by its close button: the frame still completes, and the loop ends.
        if (endSignalled())
            window.close();
        const sf::Time reading = gameClock.getElapsedTime();
        frameGap(betweenFrames.restart(), previousReading);
        previousReading = reading;
        frame(stepClock.getElapsedTime(), reading, [this] { return liveKeys(); });
        const sf::Time rest = pacer.restAfter(frameClock.getElapsedTime());
        if (rest > sf::Time::Zero)
            sf::sleep(rest);
        frameClock.restart();
    }
}

void Game::frameGap(sf::Time gap, sf::Time previousReading) {
    if (gap > longestFrameGap)
        pause.pause(previousReading, gap);
}

KeyState Game::liveKeys() const {
    return focused ? eitherPressing(readKeyboard(), padKeys(readPads())) : KeyState{};
}

bool Game::frame(sf::Time sinceStep, sf::Time sinceStart, const std::function<KeyState()>& keys) {
    clockReading = sinceStart;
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
        placeBanners();
    // One more of the pictures the first frame did not show, from the second frame on: before
    // the drawing, which takes the window's context back.
    if (shownOnce)
        filtering.filterNext(window);
    filtering.followScale(window);
    drawFrame(window);
    window.display();
    shownOnce = true;
    return stepped;
}

void Game::handleEvent(const sf::Event& event) {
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
            fitScene(sf::Vector2u(event.size.width, event.size.height));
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
    if (shown != pointerVisible)
        window.setMouseCursorVisible(shown);
    pointerVisible = shown;
}

void Game::fitScene(sf::Vector2u size) {
    window.setView(sceneView(size));
    filtering.sceneResized(size);
}

void Game::updateStep(const KeyState& keys, sf::Time played) {
    const WorldState before = readWorld(world->player, entities, world->finishFlag);
    applyControls(world->player, keys, entities);
    tickEntities(entities);
    giveFeedback(before, played);
    statusLine.update(world->player.getLeftSand(), world->player.getLeakage(), played);
    if (world->finishFlag && !finishBanner.shown())
        finishBanner.setString(finishString(played));
    stepClock.restart();
}

// What the step did is heard and seen.
void Game::giveFeedback(const WorldState& before, sf::Time played) {
    const WorldState after = readWorld(world->player, entities, world->finishFlag);
    const WorldEvents events = eventsBetween(before, after);
    cues.play(events, before, after, played);
    effects.react(events, before, after, played);
}

void Game::drawFrame(sf::RenderTarget& target) const {
    target.clear(sf::Color::Black);
    // Until the first step the world stands as constructed: the ground strip at the top, the
    // hero under it, the monster on him.
    if (worldPlaced) {
        draw(target);
        drawOverlays(target);
    }
    pause.draw(target); // even before the first step
}

void Game::draw(sf::RenderTarget& target) const {
    drawLayers(target);
    drawTexts(target);
}

void Game::drawLayers(sf::RenderTarget& target) const {
    drawPolicy.drawStrip(target, world->background.getSprite());
    for (Entity* entity : entities) {
        const std::string type = entity->entityType();
        if (type != "Background" && type != "Player" && type != "Ground")
            drawPicture(target, entity->getSprite());
    }
    effects.drawHero(target, world->player.getSprite(), frameTime);
    effects.drawBag(target, world->player.getBagSprite(), frameTime);
    effects.drawWispThrough(target, world->player.getSprite(), world->player.getBagSprite());
    effects.drawHits(target, frameTime);
    drawPolicy.drawStrip(target, world->ground.getSprite());
}

void Game::drawPicture(sf::RenderTarget& target, const sf::Sprite& sprite) const {
    if (const sf::Texture* texture = sprite.getTexture())
        filtering.prepare(target, *texture);
    drawPolicy.draw(target, sprite);
}

// The status line, then the banners where placeBanners put them.
void Game::drawTexts(sf::RenderTarget& target) const {
    target.draw(statusLine.getText());
    finishBanner.draw(target, finishBannerShownAt);
    effects.drawBanners(target, emptyBagBannerShownAt);
}

// The banners shown, the finish's first, one below the other under the status line; all of them
// aside, in the band above the finish's picture, where one would cover it.
void Game::placeBanners() {
    std::vector<const Banner*> shown;
    if (finishBanner.shown())
        shown.push_back(&finishBanner);
    if (effects.emptyBagShown())
        shown.push_back(&effects.getEmptyBagBanner());
    const Entity* finish = findEntity("Finish", entities);
    const sf::FloatRect keepClear =
        finish ? finish->getSprite().getGlobalBounds() : sf::FloatRect();
    const BannerLayout layout = placeClearOf(shown, bannerHome, bannerGap, keepClear,
                                             statusLine.getText().getGlobalBounds(), sceneSize);
    // Out of the way at once, so that neither ever covers the finish; back by sliding.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool ofFinish = shown[i] == &finishBanner;
        (ofFinish ? finishBannerShownAt : emptyBagBannerShownAt) =
            (ofFinish ? finishBannerSlide : emptyBagBannerSlide)
                .follow(layout.places[i], frameTime, layout.aside);
    }
}

// Over the scene and its texts: the keys' hint under the status line, the sound's note in its
// corner.
void Game::drawOverlays(sf::RenderTarget& target) const {
    hint.draw(target, frameTime);
    mute.draw(target);
}
