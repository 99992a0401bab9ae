#include "Game.hpp"
#include "AssetManager.hpp"
#include "SceneScale.hpp"
#include "TestSupport.hpp"
#include "globals.hpp"

#include <SFML/Audio/Listener.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <thread>

namespace {
sf::Time ms(float milliseconds) {
    // The product is taken before the cast, so fractions survive: 11.9 becomes about 11900
    // microseconds. Casting first would turn it into 11 ms and the tests just below the gate would
    // lose their point.
    return sf::microseconds(sf::Int64(milliseconds * 1000));
}

KeyState keys(bool right, bool left, bool jump, bool attack) {
    KeyState k;
    k.right = right;
    k.left = left;
    k.jump = jump;
    k.attack = attack;
    return k;
}

// A whole game on a real window, started from a res/ of plain test pictures.
class GameTest : public ::testing::Test {
  protected:
    // The pictures have to be on disk before the game is built, and the game is built while the
    // working directory is the temporary folder. The object holding that directory lives only
    // until the constructor ends.
    explicit GameTest(const PictureSizes& sizes = {}) {
        makeResourceFolder(dir.path(), sizes);
        WorkingDirectory here(dir.path());
        game.emplace();
    }

    // One frame whose step clock shows `sinceStep` and whose keyboard holds `held`.
    bool frame(sf::Time sinceStep, KeyState held = {}, sf::Time sinceStart = sf::Time::Zero) {
        return game->frame(sinceStep, sinceStart, [held] { return held; });
    }
    sf::Vector2f heroAt() { return game->getWorld().player.getSprite().getPosition(); }

    // Declared before the game and so destroyed after it: the folder outlives the game that was
    // started from it.
    TempDir dir;
    // Optional because the game can only be built once the folder is filled, in the constructor's
    // body. It also lets a test throw the game away and start another on the same pictures.
    std::optional<Game> game;
};

sf::Color pixel(const sf::Image& image, unsigned x, unsigned y) {
    return image.getPixel(x, y);
}

sf::Image render(Game& game) {
    return rendered([&](sf::RenderTarget& target) { game.requestFrame().drawScene(target); });
}

// What a frame of the game shows, as its window would.
sf::Image renderFrame(Game& game) {
    return rendered([&](sf::RenderTarget& target) { game.requestFrame().draw(target); }, 800,
                    sf::Color::White);
}

// Stops at the first pixel of another colour. An image without pixels counts as black.
bool allBlack(const sf::Image& image) {
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            if (image.getPixel(x, y) != sf::Color::Black)
                return false;
    return true;
}

// Only the notice of a resize: the window itself keeps its size, so a test can try any shape
// without waiting for the window system.
sf::Event resized(unsigned width, unsigned height) {
    sf::Event event;
    // An sf::Event is a union read according to its type, so the type and the member filled in
    // next have to match.
    event.type = sf::Event::Resized;
    event.size = {width, height};
    return event;
}
} // namespace

TEST(UpdateGate, OpensAfterMoreThan11WholeMilliseconds) {
    // The values sit around the edge: 11.9 ms counts as 11 whole milliseconds and is still too
    // early, 12 is the first to open the gate.
    for (auto [time, due] :
         {std::pair{0.f, false}, {11.f, false}, {11.9f, false}, {12.f, true}, {50.f, true}}) {
        SCOPED_TRACE(time);
        EXPECT_EQ(updateDue(ms(time)), due);
    }
}

TEST_F(GameTest, OpensTheWindowAndBuildsTheWorldInItsOrder) {
    EXPECT_TRUE(game->getWindow().isOpen());
    EXPECT_EQ(game->getWindow().getSize(), sf::Vector2u(800, 800));
    std::vector<std::string> types;
    for (Entity* entity : game->getWorld().entities)
        types.push_back(entity->entityType());
    EXPECT_EQ(types,
              (std::vector<std::string>{"Player", "Monster", "Finish", "Ground", "Background"}));
    EXPECT_EQ(game->requestFrame().words(Layer::status).getString(), "");
    EXPECT_EQ(game->requestFrame().words(Layer::status).getFillColor(), sf::Color::Black);
    EXPECT_EQ(game->requestFrame().words(Layer::status).getPosition(), sf::Vector2f(10.f, 10.f));
    EXPECT_FALSE(game->getWorld().finishFlag);
}

TEST_F(GameTest, AFrameRunsAtMostOneUpdateStepAndOnlyPastTheGate) {
    const KeyState right = keys(true, false, false, false);
    EXPECT_FALSE(frame(ms(11.9f), right));
    EXPECT_EQ(game->getWorld().player.getX(), 0);
    EXPECT_EQ(game->requestFrame().words(Layer::status).getString(), ""); // drawn, but still empty

    EXPECT_TRUE(frame(ms(50.f), right)); // a stall gives one step, not four
    EXPECT_EQ(game->getWorld().player.getX(), 5);
    EXPECT_TRUE(frame(ms(12.f), right));
    EXPECT_EQ(game->getWorld().player.getX(), 10);
}

// Left is not walked left of the start: held there, the hero neither moves nor wobbles in
// place, also after walking back to it.
TEST_F(GameTest, HoldingLeftAtTheStartNeitherMovesNorWobbles) {
    for (int i = 0; i < 150; ++i)
        frame(ms(12.f)); // landed
    const KeyState right = keys(true, false, false, false), left = keys(false, true, false, false);
    for (const int walkedRight : {0, 4}) {
        SCOPED_TRACE(walkedRight);
        for (int i = 0; i < walkedRight; ++i)
            frame(ms(12.f), right);
        for (int i = 0; i < 60; ++i) {
            const bool atTheStart = game->getWorld().player.getX() == 0;
            frame(ms(12.f), left);
            if (!atTheStart)
                continue; // the step walking back into it
            ASSERT_EQ(game->getWorld().player.getX(), 0);
            ASSERT_EQ(game->getWorld().player.getSprite().getRotation(), 0.f) << "step " << i;
        }
    }
}

TEST_F(GameTest, AStepRunsControlsThenEveryTickThenTheStatusThenRestartsTheClock) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_GE(game->timeSinceStep().asMilliseconds(), 30);
    const sf::Clock took;
    frame(ms(12.f), keys(true, false, false, false), sf::seconds(2.5f));
    EXPECT_LE(game->timeSinceStep(), took.getElapsedTime()); // restarted within this frame
    // The walk was carried out in this step's tick, and the Finish placed itself after it.
    EXPECT_EQ(game->getWorld().player.getX(), 5);
    Entity* finish = findEntity("Finish", game->getWorld().entities);
    EXPECT_EQ(finish->getSprite().getPosition(), sf::Vector2f(1995.f, 145.f));
    // The wisp, where its constructor left it, stands on the bag and has waited the 2.5 s played
    // since the start: it punched in this step's tick, before the status was rebuilt.
    EXPECT_EQ(game->requestFrame().words(Layer::status).getString(),
              "Sand: 100%\nBag health: 99%\nTime: 2");
}

TEST_F(GameTest, NoFrameShowsTheWorldBeforeTheFirstStepHasPlacedIt) {
    EXPECT_TRUE(allBlack(renderFrame(*game)));
    // This frame draws but stays below the gate, so nothing has been placed and the picture has to
    // remain black.
    EXPECT_FALSE(frame(ms(11.9f)));
    EXPECT_TRUE(allBlack(renderFrame(*game)));
    EXPECT_TRUE(frame(ms(12.f)));
    const sf::Image placed = renderFrame(*game);
    EXPECT_EQ(pixel(placed, 400, 600), colours::background);
    EXPECT_EQ(pixel(placed, 400, 780), colours::ground);
}

TEST_F(GameTest, AResizeFitsTheSceneSquareAndCentred) {
    // Compared within a small tolerance, since shares such as 0.2 and 0.6 have no exact float
    // value.
    const auto expectViewport = [&](sf::FloatRect expected) {
        const sf::FloatRect shown = game->getWindow().getView().getViewport();
        EXPECT_NEAR(shown.left, expected.left, 1e-6);
        EXPECT_NEAR(shown.top, expected.top, 1e-6);
        EXPECT_NEAR(shown.width, expected.width, 1e-6);
        EXPECT_NEAR(shown.height, expected.height, 1e-6);
    };
    expectViewport({0.f, 0.f, 1.f, 1.f});
    // The largest square in 1000 x 600 has a side of 600: 600 / 1000 = 0.6 of the width, with (1 -
    // 0.6) / 2 = 0.2 left over on either side.
    game->handleEvent(resized(1000, 600));
    expectViewport({0.2f, 0.f, 0.6f, 1.f});
    // The view goes on covering 800 x 800 scene units around the same centre. Only its viewport,
    // the share of the window it fills, follows the resize.
    EXPECT_EQ(game->getWindow().getView().getSize(), sf::Vector2f(800.f, 800.f));
    EXPECT_EQ(game->getWindow().getView().getCenter(), sf::Vector2f(400.f, 400.f));
    game->handleEvent(resized(0, 600)); // minimised: kept as it was
    expectViewport({0.2f, 0.f, 0.6f, 1.f});
    // Now the width is the shorter side: 800 / 1000 = 0.8 of the height, with 0.1 above and below.
    game->handleEvent(resized(800, 1000));
    expectViewport({0.f, 0.1f, 1.f, 0.8f});
}

TEST_F(GameTest, ThePicturesAtScaleOneAreFilteredOnlyWhileTheSceneIsScaled) {
    const char* const atScaleOne[] = {"background", "ground_tile", "finish"};
    const char* const scaledDown[] = {"wendlock", "wendlock_jump", "wendlock_attack",
                                      "bag_0",    "bag_10",        "monster"};
    // Takes the filter expected of the first group only. Pictures drawn smaller than their files
    // need mipmaps at whatever size the window has, so the second group is held to the same filter
    // in every call.
    const auto expectFiltering = [&](int atScaleOneFilter) {
        for (const char* key : atScaleOne) {
            SCOPED_TRACE(key);
            EXPECT_EQ(minifyingFilter(AssetManager::getTexture(key)), atScaleOneFilter);
        }
        for (const char* key : scaledDown) {
            SCOPED_TRACE(key);
            EXPECT_EQ(minifyingFilter(AssetManager::getTexture(key)), GL_LINEAR_MIPMAP_LINEAR);
        }
    };
    frame(ms(12.f));
    // The first frame's own pictures filtered before it; the others one a frame after it.
    for (const char* key : {"wendlock", "bag_0"})
        EXPECT_EQ(minifyingFilter(AssetManager::getTexture(key)), GL_LINEAR_MIPMAP_LINEAR) << key;
    // Frames at 0 ms run no step, yet the filtering has to go on in them until the remaining
    // pictures are done.
    for (int next = 0; next < 16; ++next)
        frame(ms(0.f));
    expectFiltering(GL_NEAREST);
    // The scene's square is now 600 px for 800 units, a scale of 0.75, so pictures at scale one
    // shrink as well. The check comes after a further frame, in which the filter is changed.
    game->handleEvent(resized(1000, 600));
    frame(ms(0.f));
    expectFiltering(GL_LINEAR_MIPMAP_LINEAR);
    game->handleEvent(resized(800, 1000)); // bars above and below, but one scene pixel per pixel
    frame(ms(0.f));
    expectFiltering(GL_NEAREST);
    // A square of 400 px for 800 units, a scale of 0.5.
    game->handleEvent(resized(400, 400));
    frame(ms(0.f));
    expectFiltering(GL_LINEAR_MIPMAP_LINEAR);
}

TEST(TickEntities, EachTickGetsItsOwnCopyInListOrder) {
    std::vector<std::string> order;
    // Empties the list it is given, after noting its length. With one list shared between the
    // ticks, the second entity would note 0 instead of 3.
    struct Shrinking : TestEntity {
        Shrinking(std::string name, std::vector<std::string>& order)
            : TestEntity(name), order(order) {}
        void tick(EntityList entities) override {
            order.push_back(entityType() + ":" + std::to_string(entities.size()));
            entities.clear(); // only its own copy
        }
        // A reference, so that the three entities write into one list and their order shows.
        std::vector<std::string>& order;
    } a("Player", order), b("Monster", order), c("Ground", order);
    const EntityList list{&a, &b, &c};
    tickEntities(list);
    EXPECT_EQ(order, (std::vector<std::string>{"Player:3", "Monster:3", "Ground:3"}));
}

TEST_F(GameTest, CloseAndEscapeEndTheLoopAfterTheFrameCompletes) {
    sf::Event resized;
    resized.type = sf::Event::Resized;
    resized.size = {1000, 600};
    game->handleEvent(resized); // fits the scene in, closes nothing
    sf::Event otherKey;
    otherKey.type = sf::Event::KeyPressed;
    otherKey.key.code = sf::Keyboard::Right;
    game->handleEvent(otherKey);
    EXPECT_TRUE(game->getWindow().isOpen());

    sf::Event escape;
    escape.type = sf::Event::KeyPressed;
    escape.key.code = sf::Keyboard::Escape;
    game->handleEvent(escape);
    EXPECT_FALSE(game->getWindow().isOpen());
    EXPECT_TRUE(frame(ms(12.f))); // the frame in progress still steps and draws
    EXPECT_NE(game->requestFrame().words(Layer::status).getString(), "");
}

TEST_F(GameTest, TheCloseButtonClosesTheWindow) {
    sf::Event closed;
    closed.type = sf::Event::Closed;
    game->handleEvent(closed);
    EXPECT_FALSE(game->getWindow().isOpen());
    game->run(); // returns at once
}

TEST_F(GameTest, KeyboardControls) {
    // Stand on the ground first, so that a jump can start.
    for (int i = 0; i < 80; ++i)
        frame(ms(12.f));
    const float standing = heroAt().y;
    const sf::Texture* attacking = &AssetManager::getTexture("wendlock_attack");

    // Both arrows: no walk, while Z and X still act in the same step.
    frame(ms(12.f), keys(true, true, true, true));
    EXPECT_EQ(game->getWorld().player.getX(), 0);
    EXPECT_FLOAT_EQ(heroAt().y, standing - 6.5f);
    EXPECT_EQ(game->getWorld().player.getSprite().getTexture(), attacking);

    // Left at x 0 gives no command; Right does, with jump and attack in the same step.
    frame(ms(12.f), keys(false, true, false, false));
    EXPECT_EQ(game->getWorld().player.getX(), 0);
    for (int i = 0; i < 80; ++i)
        frame(ms(12.f));
    const float landed = heroAt().y; // not quite where it stood before: no snapping
    frame(ms(12.f), keys(true, false, true, true));
    EXPECT_EQ(game->getWorld().player.getX(), 5);
    EXPECT_FLOAT_EQ(heroAt().y, landed - 6.5f);
    EXPECT_EQ(game->getWorld().player.getSprite().getTexture(), attacking);
    frame(ms(12.f), keys(false, true, false, false)); // above x 0, Left walks back
    EXPECT_EQ(game->getWorld().player.getX(), 0);
}

TEST(StatusString, ShowsSandBagHealthAndWholeSeconds) {
    // Added up in steps of 0.01, as a leak that grows would be. Such sums are not exactly 0.33 and
    // 0.99 in binary, and the text still has to read 67% and 1% without a tail of digits.
    double thirtyThree = 0.0, ninetyNine = 0.0;
    for (int i = 0; i < 33; ++i)
        thirtyThree += 0.01;
    for (int i = 0; i < 99; ++i)
        ninetyNine += 0.01;
    // Sand counts in millionths of a full load, so 875000 gives 87.5%. Leakage is a share from 0
    // to 1 taken off the health: 1 - 0.125 gives 87.5%. Percentages show up to six significant
    // digits, hence 33.3333, and a single unit of sand still shows as 0.0001. Seconds are cut,
    // 59.99 to 59.
    const struct {
        int sand;
        double leakage;
        float seconds;
        const char* text;
    } cases[] = {
        {1000000, 0.0, 0.5f, "Sand: 100%\nBag health: 100%\nTime: 0"},
        {875000, 0.125, 59.99f, "Sand: 87.5%\nBag health: 87.5%\nTime: 59"},
        {333333, 1.0 / 3.0, 60.f, "Sand: 33.3333%\nBag health: 66.6667%\nTime: 60"},
        {999999, 1.0, 1.f, "Sand: 99.9999%\nBag health: 0%\nTime: 1"},
        {1, thirtyThree, 0.f, "Sand: 0.0001%\nBag health: 67%\nTime: 0"},
        {0, ninetyNine, 3600.f, "Sand: 0%\nBag health: 1%\nTime: 3600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(statusString(c.sand, c.leakage, sf::seconds(c.seconds)), c.text);
    }
}

TEST(StatusString, IgnoresTheUsersLocale) {
    // Under this locale plain stream output would write 87,5 and 1.234, so both the decimal point
    // and the grouping of the seconds are put to the test.
    struct Commas : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale owns the facet made with new and deletes it with its last user. The call returns
    // the locale that was in force, kept for putting back.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new Commas));
    const std::string text = statusString(875000, 0.0, sf::seconds(1234.f));
    // Put back before the check, so that a failure cannot leave the other tests running under the
    // commas.
    std::locale::global(previous);
    EXPECT_EQ(text, "Sand: 87.5%\nBag health: 100%\nTime: 1234");
}

namespace {
// The ground and bag sizes are common to both layer fixtures. Pictures not named here keep the
// default sizes.
PictureSizes layerSizes(sf::Vector2u monster, sf::Vector2u finish) {
    PictureSizes s;
    s.ground = {40, 40};
    s.bag = {400, 400};
    s.monster = monster;
    s.finish = finish;
    return s;
}

// Pictures sized so that the layers overlap where the world is built: the bag (0..120) over
// the hero (50..206, 100..388), the Monster (0..100, 300..400) behind it, and a ground strip
// 40 px tall at the top of the window over both.
class LayerTest : public GameTest {
  protected:
    // The sizes go through the base constructor because the game loads its pictures there. Set any
    // later, they would have no effect.
    LayerTest() : GameTest(layerSizes({200, 200}, {240, 300})) {}
};

// A tall finish and a tiny monster, to see the finish behind the hero far along the level.
class FinishLayerTest : public GameTest {
  protected:
    FinishLayerTest() : GameTest(layerSizes({2, 2}, {240, 700})) {}
};
} // namespace

TEST_F(LayerTest, LaterLayersCoverEarlierOnes) {
    const sf::Image image = render(*game); // as built, before any step
    // The points are picked from the overlaps: x 75, y 350 lies in both the Monster and the hero,
    // x 25 only in the Monster, and y 110 is within the bag's last rows and the hero's first. The
    // colour found tells which layer was drawn last.
    const struct {
        unsigned x, y;
        sf::Color color;
        const char* what;
    } cases[] = {
        {400, 600, colours::background, "backdrop where nothing else is"},
        {25, 350, colours::monster, "the monster"},
        {75, 350, colours::hero, "the hero over the monster"},
        {80, 110, colours::bag, "the bag over the hero"},
        {80, 20, colours::ground, "the ground over the bag"},
        {300, 20, colours::ground, "the ground over the backdrop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pixel(image, c.x, c.y), c.color);
    }
}

TEST_F(FinishLayerTest, TheFinishIsDrawnBehindTheHero) {
    // Walk until the finish stands at screen x 50, level with the hero.
    for (int i = 0; i < 390; ++i)
        frame(ms(12.f), keys(true, false, false, false));
    ASSERT_EQ(game->getWorld().player.getX(), 1950);
    const sf::Image image = render(*game);
    const unsigned y = unsigned(heroAt().y) + 60;
    EXPECT_EQ(pixel(image, 150, y), colours::hero);
    EXPECT_EQ(pixel(image, 260, y), colours::finish);
}

namespace {
sf::Event keyPressed(sf::Keyboard::Key code, bool alt = false) {
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    // The braces fill code, alt, control, shift and system in that order.
    event.key = {code, alt, false, false, false};
    return event;
}

[[maybe_unused]] sf::Event keyReleased(sf::Keyboard::Key code) {
    sf::Event event;
    event.type = sf::Event::KeyReleased;
    event.key = {code, false, false, false, false};
    return event;
}

// Focus events carry no data, so the type is all that needs setting.
sf::Event focusEvent(sf::Event::EventType type) {
    sf::Event event;
    event.type = type;
    return event;
}

sf::Event padButtonPressed(unsigned pad, unsigned button) {
    sf::Event event;
    event.type = sf::Event::JoystickButtonPressed;
    event.joystickButton = {pad, button};
    return event;
}

// SFML gives axis positions from -100 to 100, negative to the left on the X axes.
sf::Event padMoved(unsigned pad, sf::Joystick::Axis axis, float position) {
    sf::Event event;
    event.type = sf::Event::JoystickMoved;
    event.joystickMove = {pad, axis, position};
    return event;
}

// Plugging in and pulling out share one member of the event, so a single helper serves both.
sf::Event padPlugged(unsigned pad, bool in) {
    sf::Event event;
    event.type = in ? sf::Event::JoystickConnected : sf::Event::JoystickDisconnected;
    event.joystickConnect = {pad};
    return event;
}

// Copies the UTF-8 bytes unchanged, so text outside ASCII can be compared with a byte literal. The
// plain conversion to std::string depends on the locale and could lose the banner's dash.
std::string utf8(const sf::String& text) {
    const std::basic_string<sf::Uint8> bytes = text.toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

std::string statusTime(Game& game) {
    const std::string status = game.requestFrame().words(Layer::status).getString();
    return status.substr(status.rfind("Time: "));
}
} // namespace

TEST_F(GameTest, PWhilePausedRunsNoStepAndTheTimePlayedLeavesThePauseOut) {
    const KeyState right = keys(true, false, false, false);
    frame(ms(12.f), right, sf::seconds(1.5f));
    EXPECT_EQ(game->getWorld().player.getX(), 5);
    game->handleEvent(keyPressed(sf::Keyboard::P));
    EXPECT_TRUE(game->getPause().paused());
    for (float at : {1.6f, 5.f, 9.9f})
        EXPECT_FALSE(frame(ms(50.f), right, sf::seconds(at)));
    EXPECT_EQ(game->getWorld().player.getX(), 5);
    EXPECT_EQ(statusTime(*game), "Time: 1");

    game->handleEvent(keyPressed(sf::Keyboard::P)); // at 9.9 s: 8.4 s paused
    EXPECT_FALSE(game->getPause().paused());
    EXPECT_TRUE(frame(ms(50.f), right, sf::seconds(11.f)));
    EXPECT_EQ(game->getWorld().player.getX(), 10);
    EXPECT_EQ(statusTime(*game), "Time: 2"); // 2.6 s played
    EXPECT_TRUE(frame(ms(12.f), right, sf::seconds(12.5f)));
    EXPECT_EQ(statusTime(*game), "Time: 4");
}

// The process stopped (Ctrl+Z, a laptop's lid): the frame after comes seconds after the one
// before. It pauses as a focus loss does, and the stop is left out of the time played; a frame
// as late on a busy machine, with no stop, plays on.
TEST_F(GameTest, AStopIsAPauseWithTheGapLeftOutAndALateFrameAlonePlaysOn) {
    const KeyState right = keys(true, false, false, false);
    frame(ms(12.f), right, sf::seconds(2.5f));
    EXPECT_TRUE(frame(ms(3000.f), right, sf::seconds(5.5f))); // late, still play
    EXPECT_FALSE(game->getPause().paused());
    EXPECT_EQ(statusTime(*game), "Time: 5");
    game->stopped(sf::seconds(5.5f));
    EXPECT_TRUE(game->getPause().paused());
    EXPECT_FALSE(frame(ms(3000.f), right, sf::seconds(8.5f)));
    EXPECT_EQ(game->getPause().played(sf::seconds(8.5f)), sf::seconds(5.5f));
    game->handleEvent(keyPressed(sf::Keyboard::P));
    EXPECT_TRUE(frame(ms(50.f), right, sf::seconds(9.1f)));
    EXPECT_EQ(statusTime(*game), "Time: 6"); // 6.1 s played, not 9.1
}

TEST_F(GameTest, WhilePausedTheSceneIsDimmedUnderTheBannerAndStandsStill) {
    frame(ms(12.f));
    const sf::Image playing = renderFrame(*game);
    game->handleEvent(keyPressed(sf::Keyboard::P));
    frame(ms(12.f), {}, sf::seconds(3.f));
    const sf::Image paused = renderFrame(*game);
    EXPECT_EQ(utf8(game->getPause().getBanner().getText().getString()),
              "Paused \xe2\x80\x94 press P to go on");
    // The backdrop far from the banner, darker; the banner's panel in the middle.
    const sf::Color sky = pixel(playing, 700, 600), dimmed = pixel(paused, 700, 600);
    EXPECT_EQ(sky, colours::background);
    // Green and blue are compared with their own brightness while playing, so the test asks for a
    // clear dimming without fixing its strength.
    EXPECT_LT(dimmed.g, sky.g * 0.6);
    EXPECT_LT(dimmed.b, sky.b * 0.6);
    EXPECT_NE(pixel(paused, 400, 395), pixel(paused, 700, 600));
    // 27 s pass between the two pictures, and they have to agree in all 800 x 800 x 4 bytes:
    // nothing may move or fade during a pause.
    frame(ms(12.f), {}, sf::seconds(30.f));
    const sf::Image later = renderFrame(*game);
    EXPECT_EQ(std::vector<sf::Uint8>(paused.getPixelsPtr(), paused.getPixelsPtr() + 800 * 800 * 4),
              std::vector<sf::Uint8>(later.getPixelsPtr(), later.getPixelsPtr() + 800 * 800 * 4));
}

TEST_F(GameTest, PausedBeforeTheFirstStepTheBannerShowsOnBlackAndEscapeStillEndsTheRun) {
    game->handleEvent(keyPressed(sf::Keyboard::P));
    // The pause holds back even the very first step. The world is therefore never placed, and the
    // banner stands on black instead of a dimmed scene.
    EXPECT_FALSE(frame(ms(50.f)));
    const sf::Image image = renderFrame(*game);
    EXPECT_EQ(pixel(image, 700, 600), sf::Color::Black);
    EXPECT_NE(pixel(image, 400, 395), sf::Color::Black); // the banner's panel
    game->handleEvent(keyPressed(sf::Keyboard::Escape));
    EXPECT_FALSE(game->getWindow().isOpen());
}

TEST_F(GameTest, LosingTheFocusPausesAndItsReturnAloneDoesNotGoOn) {
    game->setPauseOnFocusLoss(true);
    frame(ms(12.f));
    // Another window takes the focus, as a window of the desktop would.
    sf::Window other(sf::VideoMode(100, 100), "elsewhere");
    const sf::Clock waited;
    while (!game->getPause().paused() && waited.getElapsedTime() < sf::seconds(5))
        frame(ms(12.f));
    ASSERT_TRUE(game->getPause().paused());
    other.close();
    game->getWindow().requestFocus();
    game->handleEvent(focusEvent(sf::Event::GainedFocus));
    EXPECT_FALSE(frame(ms(12.f)));
    EXPECT_TRUE(game->getPause().paused());
    game->handleEvent(keyPressed(sf::Keyboard::P));
    EXPECT_TRUE(frame(ms(12.f)));
}

TEST_F(GameTest, ThePadsStartPausesAndPullingOutThePadInUsePauses) {
    game->handleEvent(focusEvent(sf::Event::GainedFocus));
    for (unsigned pad : {2u, 5u, 6u})
        game->handleEvent(padPlugged(pad, true));
    game->handleEvent(padButtonPressed(2, padButton::start));
    EXPECT_TRUE(game->getPause().paused());
    game->handleEvent(padButtonPressed(2, padButton::start));
    EXPECT_FALSE(game->getPause().paused());

    game->handleEvent(padPlugged(5, false)); // never used
    EXPECT_FALSE(game->getPause().paused());
    game->handleEvent(padMoved(6, sf::Joystick::X, 10.f)); // inside the dead zone: not in use
    game->handleEvent(padPlugged(2, false));
    EXPECT_TRUE(game->getPause().paused());
    game->handleEvent(keyPressed(sf::Keyboard::P));
    game->handleEvent(padPlugged(6, false));
    EXPECT_FALSE(game->getPause().paused());

    game->handleEvent(padPlugged(4, true));
    game->handleEvent(padMoved(4, sf::Joystick::PovX, -100.f));
    game->handleEvent(padPlugged(4, false));
    EXPECT_TRUE(game->getPause().paused());
}

TEST_F(GameTest, TheHintNamesThePadsButtonsWhileAPadIsPluggedIn) {
    EXPECT_EQ(utf8(game->requestFrame().words(Layer::hint).getString()).substr(0, 15),
              "Left Right walk");
    game->handleEvent(padPlugged(0, true));
    EXPECT_EQ(utf8(game->requestFrame().words(Layer::hint).getString()).substr(0, 10),
              "Stick walk");
    game->handleEvent(padPlugged(0, false));
    EXPECT_EQ(utf8(game->requestFrame().words(Layer::hint).getString()).substr(0, 15),
              "Left Right walk");
}

TEST_F(GameTest, MSwitchesTheSoundOffAndOnAgain) {
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 100.f);
    game->handleEvent(keyPressed(sf::Keyboard::M));
    EXPECT_TRUE((game->requestFrame().find(Layer::soundNote) != nullptr));
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 0.f);
    frame(ms(12.f));
    const sf::Image muted = renderFrame(*game);
    game->handleEvent(keyPressed(sf::Keyboard::M));
    EXPECT_FALSE((game->requestFrame().find(Layer::soundNote) != nullptr));
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 100.f);
    const sf::Image sound = renderFrame(*game);
    // The note's black text in the top-right corner, only while muted.
    const auto darkInCorner = [](const sf::Image& image) {
        int dark = 0;
        for (unsigned y = 5; y < 45; ++y)
            for (unsigned x = 650; x < 795; ++x) {
                const sf::Color c = image.getPixel(x, y);
                dark += c.r < 60 && c.g < 60 && c.b < 60;
            }
        return dark;
    };
    EXPECT_GT(darkInCorner(muted), 100);
    EXPECT_EQ(darkInCorner(sound), 0);
}

TEST_F(GameTest, F11AndAltEnterSwitchToTheDesktopsModeAndBackKeepingEveryPicture) {
    frame(ms(12.f));
    // The hero's picture is filtered once at start: the same texture throughout. The backdrop
    // is filtered again at each change of scale, as a copy with the same pixels.
    const sf::Texture& hero = AssetManager::getTexture("wendlock");
    const unsigned handle = hero.getNativeHandle();
    const sf::Texture& backdrop = AssetManager::getTexture("background");
    const sf::Image backdropPixels = backdrop.copyToImage();
    const auto samePixels = [&] {
        const sf::Image now = backdrop.copyToImage();
        const std::size_t bytes = 4u * now.getSize().x * now.getSize().y;
        return now.getSize() == backdropPixels.getSize() &&
               std::equal(now.getPixelsPtr(), now.getPixelsPtr() + bytes,
                          backdropPixels.getPixelsPtr());
    };
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();

    game->handleEvent(keyPressed(sf::Keyboard::Enter)); // Enter alone: nothing
    frame(ms(0.f));
    EXPECT_FALSE(game->fullScreen());
    // The X server resizes the window in its own time: frames run until it reports the size,
    // for at most a minute on a busy machine.
    const auto framesUntilSized = [&](sf::Vector2u size) {
        for (const sf::Clock waited;
             game->getWindow().getSize() != size && waited.getElapsedTime() < sf::seconds(60);) {
            frame(ms(12.f));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    game->handleEvent(keyPressed(sf::Keyboard::F11));
    frame(ms(12.f));
    framesUntilSized(sf::Vector2u(desktop.width, desktop.height));
    EXPECT_TRUE(game->fullScreen());
    EXPECT_TRUE(game->getWindow().isOpen());
    EXPECT_EQ(game->getWindow().getSize(), sf::Vector2u(desktop.width, desktop.height));
    const sf::FloatRect fitted = sceneView(game->getWindow().getSize()).getViewport();
    EXPECT_EQ(game->getWindow().getView().getViewport(), fitted);
    EXPECT_EQ(hero.getNativeHandle(), handle);
    EXPECT_TRUE(samePixels());
    EXPECT_EQ(minifyingFilter(backdrop), GL_LINEAR); // scaled up: smooth, no mipmap needed

    game->handleEvent(keyPressed(sf::Keyboard::Enter, true));
    frame(ms(12.f));
    framesUntilSized(sf::Vector2u(800, 800));
    EXPECT_FALSE(game->fullScreen());
    EXPECT_EQ(game->getWindow().getSize(), sf::Vector2u(800, 800));
    EXPECT_EQ(game->getWindow().getView().getViewport(), sf::FloatRect(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(hero.getNativeHandle(), handle);
    EXPECT_TRUE(samePixels());
    EXPECT_EQ(minifyingFilter(backdrop), GL_NEAREST);
    EXPECT_FALSE(game->getPause().paused());
}

namespace {
// The hint's black text under the status line, on the test pictures' light blue.
bool hintShows(Game& game) {
    const sf::Image image = renderFrame(game);
    int dark = 0;
    for (unsigned y = 120; y < 160; ++y)
        for (unsigned x = 0; x < 800; ++x) {
            const sf::Color c = image.getPixel(x, y);
            dark += c.r < 60 && c.g < 60 && c.b < 60;
        }
    return dark > 100;
}
} // namespace

TEST_F(GameTest, TheHintWaitsForPlay) {
    frame(ms(12.f), {}, sf::seconds(1.f));
    EXPECT_TRUE(hintShows(*game));
    // 59 s without a key: time alone does not take the hint away.
    frame(ms(12.f), {}, sf::seconds(60.f));
    EXPECT_TRUE(hintShows(*game));
}

TEST_F(GameTest, TheHintGoesAtTheFirstKeyHeld) {
    frame(ms(12.f), {}, sf::seconds(1.f));
    frame(ms(12.f), keys(false, false, true, false), sf::seconds(1.2f));
    EXPECT_TRUE(hintShows(*game)); // fading from here
    // The key has been let go, yet the fade begun at 1.2 s goes on, and 1.1 s later nothing is
    // left to see.
    frame(ms(12.f), {}, sf::seconds(2.3f));
    EXPECT_FALSE(hintShows(*game));
}

TEST_F(GameTest, TheHintStaysThroughTheShellsKeysAndGoesAtThePlayKeys) {
    // P and M pressed twice, so that the scene is neither dimmed nor muted when it is looked at;
    // F11 and Alt+Enter once, so that the frame after switches the screen.
    const struct {
        const char* name;
        sf::Event event;
        int presses;
        bool stays;
    } cases[] = {
        {"F11", keyPressed(sf::Keyboard::F11), 1, true},
        {"Alt+Enter", keyPressed(sf::Keyboard::Enter, true), 1, true},
        {"M", keyPressed(sf::Keyboard::M), 2, true},
        {"P", keyPressed(sf::Keyboard::P), 2, true},
        {"Shift", keyPressed(sf::Keyboard::LShift), 1, true},
        {"Right", keyPressed(sf::Keyboard::Right), 1, false},
        {"Left", keyPressed(sf::Keyboard::Left), 1, false},
        {"Z", keyPressed(sf::Keyboard::Z), 1, false},
        {"X", keyPressed(sf::Keyboard::X), 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for each key, since a faded hint or a switched screen would carry over into
        // the next case.
        game.reset();
        // The new game looks for its pictures from the working directory, just as the fixture's
        // first one did.
        WorkingDirectory here(dir.path());
        game.emplace();
        frame(ms(12.f), {}, sf::seconds(1.f));
        for (int i = 0; i < c.presses; ++i)
            game->handleEvent(c.event);
        // 3.1 s after the presses, well beyond the 1.1 s in which the test above sees the hint
        // vanish.
        frame(ms(12.f), {}, sf::seconds(4.1f));
        EXPECT_EQ(hintShows(*game), c.stays);
    }
}

TEST_F(GameTest, TheHintFadesWhileAPlayKeyStaysHeld) {
    frame(ms(12.f), {}, sf::seconds(1.f));
    const KeyState walking = keys(true, false, false, false);
    for (int tenth = 12; tenth <= 24; ++tenth) // held from 1.2 s to 2.4 s, one frame a tenth
        frame(ms(12.f), walking, sf::seconds(tenth / 10.f));
    EXPECT_FALSE(hintShows(*game)) << "held from 1.2 s, the hint still shows at 2.4 s";
}

#ifndef _WIN32
namespace {
// An X server of this test's own, on which a key is held down for real (xdotool, in one command,
// as a player holds it): a real key press reaches whichever window has the focus, so it must not
// be the display that other tests' windows share. Each test runs in a process of its own, and
// SFML opens the display named here at the first window.
class OwnDisplay {
  public:
    OwnDisplay() {
        const std::string start =
            "Xvfb -displayfd 3 -nolisten tcp -terminate -screen 0 1024x900x24 3>" +
            (folder / "display").string() + " >/dev/null 2>&1 & echo $!";
        if (FILE* shell = popen(start.c_str(), "r")) {
            if (std::fscanf(shell, "%d", &pid) != 1)
                pid = 0;
            pclose(shell);
        }
        for (int i = 0; pid > 0 && i < 1200 && display.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(folder / "display");
            int n = -1;
            if (in >> n && n >= 0)
                display = ":" + std::to_string(n);
        }
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
    }
    // The server ends itself once its last client, SFML's connection, closes at the process's
    // end: ended before that, it would take the process with it.
    ~OwnDisplay() {
        if (holder > 0)
            kill(holder, SIGTERM);
    }
    // Whether KEY could be held down there: held by a background xdotool until `letGo`.
    bool hold(const char* key, sf::Keyboard::Key code) {
        const std::string held = std::string("xdotool keydown ") + key + " sleep 60 keyup " + key +
                                 " >/dev/null 2>&1 & echo $!";
        if (display.empty())
            return false;
        if (FILE* shell = popen(held.c_str(), "r")) {
            if (std::fscanf(shell, "%d", &holder) != 1)
                holder = 0;
            pclose(shell);
        }
        return holder > 0 && waitFor(code, true);
    }
    bool letGo(const char* key, sf::Keyboard::Key code) {
        if (holder > 0)
            kill(holder, SIGTERM);
        holder = 0;
        const std::string release = std::string("xdotool keyup ") + key + " >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(release.c_str());
        return waitFor(code, false);
    }
    std::string display;

  private:
    static bool waitFor(sf::Keyboard::Key code, bool down) {
        for (int i = 0; i < 1200 && sf::Keyboard::isKeyPressed(code) != down; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return sf::Keyboard::isKeyPressed(code) == down;
    }
    TempDir folder;
    int pid = 0;
    int holder = 0;
};
} // namespace
#endif

// X's key repeat sends a release and a press while P stays down: the game reads the key's live
// state at the release, and the press after it pauses nothing a second time.
TEST(HeldKey, ARepeatIsNotASecondPress) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows sends no release while a key is held; xdotool is X's";
#else
    if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1)
        GTEST_SKIP() << "other tests run in this process, and SFML's display may be theirs: run "
                        "it in a process of its own, as ctest does";
    OwnDisplay own;
    ASSERT_FALSE(own.display.empty()) << "no X server of the test's own";
    TempDir dir;
    makeResourceFolder(dir.path());
    WorkingDirectory here(dir.path());
    Game game;
    game.frame(ms(12.f), sf::seconds(1.f), [] { return KeyState{}; });
    game.handleEvent(keyPressed(sf::Keyboard::P));
    ASSERT_TRUE(game.getPause().paused());

    ASSERT_TRUE(own.hold("p", sf::Keyboard::P)) << "xdotool could not hold P down";
    game.handleEvent(keyReleased(sf::Keyboard::P));
    game.handleEvent(keyPressed(sf::Keyboard::P));
    EXPECT_TRUE(game.getPause().paused()) << "a repeat of the held P went on from the pause";

    ASSERT_TRUE(own.letGo("p", sf::Keyboard::P)) << "P stayed down";
    game.handleEvent(keyReleased(sf::Keyboard::P));
    game.handleEvent(keyPressed(sf::Keyboard::P)); // a press of its own after a real release
    EXPECT_FALSE(game.getPause().paused());
#endif
}
