#include "Game.hpp"

#include "AssetManager.hpp"
#include "AudioDevice.hpp"
#include "FramePacer.hpp"
#include "Music.hpp"
#include "ResourceNames.hpp"
#include "Resources.hpp"
#include "SceneScale.hpp"
#include "WindowIcon.hpp"
#include "globals.hpp"

#include <SFML/System/Err.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>

#include <sstream>

namespace {
constexpr float bannerTop = 170.f; // clear of the status line
constexpr float bannerGap = 12.f;  // between two banners shown at once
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
    drawPolicy.learnPictures();
    PictureFiltering::filterScaledDownPictures();
    startMusic(music, soundDevice);
    openWindow();
    stepClock.restart();
    gameClock.restart();
    setUpTexts();
    assembleWorld();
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
    setWindowIcon(window, resources::windowIcon);
}

void Game::setUpTexts() {
    const sf::Font& font = AssetManager::getFonts(statusFontKey);
    statusLine.setFont(font);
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
    filtering.followScale(window);
    drawFrame(window);
    window.display();
    return stepped;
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
    filtering.sceneResized(size);
}

void Game::updateStep(const KeyState& keys, sf::Time sinceStart) {
    const WorldState before = readWorld(world->player, entities, world->finishFlag);
    applyControls(world->player, keys, entities);
    tickEntities(entities);
    giveFeedback(before, sinceStart);
    statusLine.update(world->player.getLeftSand(), world->player.getLeakage(), sinceStart);
    if (world->finishFlag && !finishBanner.shown())
        finishBanner.setString(finishString(sinceStart));
    stepClock.restart();
}

// What the step did is heard and seen.
void Game::giveFeedback(const WorldState& before, sf::Time sinceStart) {
    const WorldState after = readWorld(world->player, entities, world->finishFlag);
    const WorldEvents events = eventsBetween(before, after);
    cues.play(events, before, after, sinceStart);
    effects.react(events, before, after, sinceStart);
}

void Game::drawFrame(sf::RenderTarget& target) const {
    target.clear(sf::Color::Black);
    // Until the first step the world stands as constructed: the ground strip at the top, the
    // hero under it, the monster on him.
    if (worldPlaced)
        draw(target);
}

void Game::draw(sf::RenderTarget& target) const {
    drawLayers(target);
    drawTexts(target);
}

void Game::drawLayers(sf::RenderTarget& target) const {
    drawPolicy.draw(target, world->background.getSprite());
    for (Entity* entity : entities) {
        const std::string type = entity->entityType();
        if (type != "Background" && type != "Player" && type != "Ground")
            drawPolicy.draw(target, entity->getSprite());
    }
    effects.drawHero(target, world->player.getSprite(), frameTime);
    effects.drawBag(target, world->player.getBagSprite(), frameTime);
    effects.drawWispThrough(target, world->player.getSprite(), world->player.getBagSprite());
    effects.drawHits(target, frameTime);
    drawPolicy.draw(target, world->ground.getSprite());
}

// The status line, then the banners under it, one below the other; the finish's banner moves
// aside where it would cover the finish.
void Game::drawTexts(sf::RenderTarget& target) const {
    target.draw(statusLine.getText());
    sf::Vector2f bannerAt(sceneSize / 2.f, bannerTop);
    const BannerPlace finishPlace = finishBannerPlace();
    finishBanner.draw(target, finishPlace);
    if (finishBanner.shown() && finishPlace.topCentre == bannerAt)
        bannerAt.y += finishBanner.height() + bannerGap;
    effects.drawBanners(target, bannerAt);
}

BannerPlace Game::finishBannerPlace() const {
    const Entity* finish = findEntity("Finish", entities);
    const sf::FloatRect keepClear =
        finish ? finish->getSprite().getGlobalBounds() : sf::FloatRect();
    return placeClearOf(finishBanner, sf::Vector2f(sceneSize / 2.f, bannerTop), keepClear,
                        statusLine.getText().getGlobalBounds(), sceneSize);
}
