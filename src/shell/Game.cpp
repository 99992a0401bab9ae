#include "Game.hpp"

#include "AssetManager.hpp"
#include "AudioDevice.hpp"
#include "FramePacer.hpp"
#include "PictureCheck.hpp"
#include "Resources.hpp"
#include "SceneScale.hpp"
#include "SoundCheck.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <iterator>
#include <locale>
#include <sstream>

namespace {
constexpr float bannerTop = 170.f; // clear of the status line
constexpr float bannerGap = 12.f;  // between two banners shown at once
const char* const iconFile = "res/icon.png";
// Drawn at scale 1 at whole-pixel places: filtered only while the scene is scaled. Every other
// picture is drawn scaled down, always smooth with mipmaps (see filterScaledPictures).
const char* const picturesAtScaleOne[] = {"background", "ground_tile", "finish"};

bool drawnAtScaleOne(const std::string& key) {
    return std::find(std::begin(picturesAtScaleOne), std::end(picturesAtScaleOne), key) !=
           std::end(picturesAtScaleOne);
}

// The classic locale whatever the user's is: a point for decimals and no digit grouping.
std::ostringstream classicStream() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

int wholeSeconds(sf::Time time) {
    return static_cast<int>(time.asSeconds());
}
} // namespace

KeyState readKeyboard() {
    KeyState keys;
    keys.right = sf::Keyboard::isKeyPressed(sf::Keyboard::Right);
    keys.left = sf::Keyboard::isKeyPressed(sf::Keyboard::Left);
    keys.jump = sf::Keyboard::isKeyPressed(sf::Keyboard::Z);
    keys.attack = sf::Keyboard::isKeyPressed(sf::Keyboard::X);
    return keys;
}

bool updateDue(sf::Time sinceStep) {
    return sinceStep.asMilliseconds() > longestWaitWithoutStepMs;
}

void applyControls(Player& player, const KeyState& keys, const EntityList& entities) {
    if (keys.right && keys.left) {
        // Both arrows cancel out.
    } else if (keys.right) {
        player.move(Player::Right);
    } else if (keys.left && player.getX() > 0) {
        player.move(Player::Left);
    }
    if (keys.jump)
        player.jump(entities);
    if (keys.attack)
        player.attack();
}

void tickEntities(const EntityList& entities) {
    for (Entity* entity : entities)
        entity->tick(entities);
}

std::string statusString(int leftSand, double leakage, sf::Time sinceStart) {
    const double sand = static_cast<double>(leftSand) / scene::fullBag * 100.0;
    const double health = 100.0 - leakage * 100.0;
    std::ostringstream out = classicStream();
    out << "Sand: " << sand << "%\nBag health: " << health
        << "%\nTime: " << wholeSeconds(sinceStart);
    return out.str();
}

std::string finishString(sf::Time sinceStart) {
    std::ostringstream out = classicStream();
    out << "You reached the finish in " << wholeSeconds(sinceStart) << " s";
    return out.str();
}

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

Game::Game() {
    loadResources(); // stops here, before the window, without every picture and the font
    filterScaledPictures();
    startMusic();
    openWindow();
    stepClock.restart();
    gameClock.restart();
    setUpStatusText();
    assembleWorld();
}

void Game::startMusic() {
    // Without an audio device SFML's streaming thread retries failing OpenAL calls for ever,
    // flooding stderr and keeping a core busy, so the game stays silent instead.
    if (!openAudioDevice())
        return;
    // A missing or unreadable track just means a silent game.
    const char* const track = "res/audio/music/level1.wav";
    if (!openMusicChecked(music, track))
        return;
    music.setLoop(true);
    music.play();
}

void Game::openWindow() {
    // A driver that cannot switch vertical sync on is reported on SFML's error stream, already
    // while the window opens; the frame pacer takes over then, and the player need not read it.
    std::ostringstream report;
    std::streambuf* const errors = sf::err().rdbuf(report.rdbuf());
    window.create(sf::VideoMode(sceneSize, sceneSize, 32), "Trudgemoor", sf::Style::Default,
                  sf::ContextSettings());
    window.setVerticalSyncEnabled(true);
    sf::err().rdbuf(errors);
    syncRefused = verticalSyncRefused(report.str(), sf::err());
    focused = window.hasFocus();
    setWindowIcon(window, iconFile);
}

void Game::setUpStatusText() {
    const sf::Font& font = AssetManager::getFonts(statusFontKey);
    statusText.setFont(font);
    statusText.setFillColor(sf::Color::Black);
    statusText.setPosition(10.f, 10.f);
    finishBanner.setFont(font);
    effects.setFont(font);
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
    FramePacer pacer(syncRefused);
    sf::Clock frameClock;
    while (window.isOpen()) {
        frame(stepClock.getElapsedTime(), gameClock.getElapsedTime(),
              [this] { return liveKeys(); });
        const sf::Time rest = pacer.restAfter(frameClock.getElapsedTime());
        if (rest > sf::Time::Zero)
            sf::sleep(rest);
        frameClock.restart();
    }
}

KeyState Game::liveKeys() const {
    return focused ? readKeyboard() : KeyState{};
}

bool Game::frame(sf::Time sinceStep, sf::Time sinceStart, const std::function<KeyState()>& keys) {
    frameTime = sinceStart;
    sf::Event event;
    while (window.pollEvent(event))
        handleEvent(event);
    // Closing does not cut the frame short; the loop ends at its next test.
    const bool stepped = updateDue(sinceStep);
    if (stepped) {
        updateStep(keys(), sinceStart);
        worldPlaced = true;
    }
    filterForScale();
    drawFrame(window);
    window.display();
    return stepped;
}

void Game::drawFrame(sf::RenderTarget& target) const {
    target.clear(sf::Color::Black);
    // Until the first step the world stands as constructed: the ground strip at the top, the
    // hero under it, the monster on him.
    if (worldPlaced)
        draw(target);
}

void Game::handleEvent(const sf::Event& event) {
    switch (event.type) {
    case sf::Event::Closed:
        window.close();
        break;
    case sf::Event::KeyPressed:
        if (event.key.code == sf::Keyboard::Escape)
            window.close();
        break;
    case sf::Event::Resized:
        // A minimised window may report no area; the scene keeps its place until it is back.
        if (event.size.width > 0 && event.size.height > 0)
            fitScene(sf::Vector2u(event.size.width, event.size.height));
        break;
    case sf::Event::LostFocus:
        focused = false;
        break;
    case sf::Event::GainedFocus:
        focused = true;
        break;
    default:
        break;
    }
}

void Game::fitScene(sf::Vector2u size) {
    window.setView(sceneView(size));
    sceneIsScaled = sceneScaled(size);
}

// The hero at 0.3, the bag at 0.3 and the monster at 0.5 would shimmer unfiltered. Made before
// the window opens, on SFML's shared context, where Mesa's mipmaps cost least (see below).
void Game::filterScaledPictures() {
    for (const std::string& key : neededPictureKeys())
        if (!drawnAtScaleOne(key))
            setFiltered(AssetManager::getTexture(key), true);
}

// Filtering costs the renderer most in the backdrop's fill, and changes no pixel of a picture
// drawn at scale 1 in an unscaled scene; so those are filtered only while the scene is scaled.
void Game::filterForScale() {
    if (picturesFiltered == sceneIsScaled)
        return;
    // Off the window's own context SFML works on its shared one, where Mesa has made mipmaps
    // already at start (filterScaledPictures): the first mipmap made on the window's costs 170 ms.
    // The next clear takes the window's context back.
    window.setActive(false);
    for (const char* key : picturesAtScaleOne)
        setFiltered(AssetManager::getTexture(key), sceneIsScaled);
    picturesFiltered = sceneIsScaled;
}

void Game::updateStep(const KeyState& keys, sf::Time sinceStart) {
    const WorldState before = readWorld(world->player, entities, world->finishFlag);
    applyControls(world->player, keys, entities);
    tickEntities(entities);
    giveFeedback(before, sinceStart);
    statusText.setString(
        statusString(world->player.getLeftSand(), world->player.getLeakage(), sinceStart));
    if (world->finishFlag && !finishBanner.shown())
        showFinish(sinceStart);
    stepClock.restart();
}

void Game::showFinish(sf::Time sinceStart) {
    finishBanner.setString(finishString(sinceStart));
}

// What the step did is heard and seen.
void Game::giveFeedback(const WorldState& before, sf::Time sinceStart) {
    const WorldState after = readWorld(world->player, entities, world->finishFlag);
    const WorldEvents events = eventsBetween(before, after);
    cues.play(events);
    effects.react(events, before, after, sinceStart);
}

void Game::draw(sf::RenderTarget& target) const {
    drawLayers(target);
    target.draw(statusText);
    sf::Vector2f bannerAt(sceneSize / 2.f, bannerTop);
    finishBanner.draw(target, bannerAt);
    if (finishBanner.shown())
        bannerAt.y += finishBanner.height() + bannerGap;
    effects.drawBanners(target, bannerAt);
}

void Game::drawLayers(sf::RenderTarget& target) const {
    target.draw(world->background.getSprite());
    for (Entity* entity : entities) {
        const std::string type = entity->entityType();
        if (type != "Background" && type != "Player" && type != "Ground")
            target.draw(entity->getSprite());
    }
    target.draw(world->player.getSprite());
    effects.drawBag(target, world->player.getBagSprite(), frameTime);
    effects.drawHits(target, frameTime);
    target.draw(world->ground.getSprite());
}
