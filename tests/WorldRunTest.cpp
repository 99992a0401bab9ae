#include "Game.hpp"
#include "Monster.hpp"
#include "TestSupport.hpp"
#include "WorldEvents.hpp"
#include "globals.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

namespace {
KeyState held(bool right, bool attack) {
    KeyState keys;
    keys.right = right;
    keys.attack = attack;
    return keys;
}

// The real game with the project's own res/, played by a script: every frame is given a step
// clock past the gate and a game clock that runs 16 ms a frame, which the Monster's punches and
// the sand's leaking follow too.
class WorldRun : public ::testing::Test {
  protected:
    void step(KeyState keys = {}) {
        game.frame(sf::milliseconds(12), gameTime, [keys] { return keys; });
        gameTime += sf::milliseconds(16);
    }
    Player& player() { return game.getWorld().player; }

    Game game;
    sf::Time gameTime;
};
} // namespace

TEST_F(WorldRun, TheMonsterPunchesTheBagFiveHitsKillItAndTheFinishIsReached) {
    auto* monster = dynamic_cast<Monster*>(findEntity("Monster", game.getWorld().entities));
    ASSERT_NE(monster, nullptr);
    for (int i = 0; i < 80; ++i)
        step(); // land on the ground
    while (player().getX() < 480)
        step(held(true, false)); // until the bag is in the Monster's reach

    const sf::Clock waited;
    while (player().getLeakage() < 0.015 && waited.getElapsedTime() < sf::seconds(10))
        step(); // two punches, a second apart
    EXPECT_DOUBLE_EQ(player().getLeakage(), 0.02) << "the Monster did not punch the bag twice";
    // Read in the step of the second punch: the status is written after the ticks, and a busy
    // machine's later steps may come after a third.
    EXPECT_NE(
        std::string(game.requestFrame().words(Layer::status).getString()).find("Bag health: 98%"),
        std::string::npos)
        << std::string(game.requestFrame().words(Layer::status).getString());
    for (int i = 0; i < 20; ++i)
        step(); // a little more time for the sand to leak
    EXPECT_LT(player().getLeftSand(), 1000000);

    for (int i = 0; i < 50 && monster->getHealth() > 0; ++i)
        step(held(false, true));
    EXPECT_EQ(monster->getHealth(), 0);
    step();
    EXPECT_EQ(monster->getSprite().getScale(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(game.getWorld().entities.size(), 5u); // still in the world, drawing nothing

    EXPECT_TRUE(game.requestFrame().words(Layer::finishBanner).getString().isEmpty());
    for (int i = 0; i < 1000 && !game.getWorld().finishFlag; ++i)
        step(held(true, false));
    ASSERT_TRUE(game.getWorld().finishFlag);
    const int seconds = static_cast<int>((gameTime - sf::milliseconds(16)).asSeconds());
    const std::string banner = "You reached the finish in " + std::to_string(seconds) + " s";
    EXPECT_EQ(std::string(game.requestFrame().words(Layer::finishBanner).getString()), banner);
    for (int i = 0; i < 200; ++i)
        step(held(i < 100, false)); // on past it and back: the banner stays as it was
    EXPECT_EQ(std::string(game.requestFrame().words(Layer::finishBanner).getString()), banner);
}

namespace {
KeyState jumping() {
    KeyState keys;
    keys.jump = true;
    return keys;
}

// The same run, every step's events counted through the events unit from what the test reads of
// the world around the step, and pictures of it drawn at chosen moments of the game clock.
class CountedRun : public WorldRun {
  protected:
    WorldEvents countedStep(KeyState keys = {}) {
        const WorldState before = read();
        const sf::Time stepTime = gameTime;
        step(keys);
        const WorldEvents events = eventsBetween(before, read());
        for (std::size_t i = 0; i < worldEventCount; ++i) {
            const auto event = static_cast<WorldEvent>(i);
            if (!events.has(event))
                continue;
            ++seen[i];
            // A sound is not started again on itself so soon, nor a footfall within a wobble.
            if (!heardAt[i] || (stepTime - *heardAt[i]).asMilliseconds() >=
                                   rowOf(event).sound.leastGapMilliseconds) {
                ++heard[i];
                heardAt[i] = stepTime;
            }
        }
        return events;
    }
    WorldState read() {
        return readWorld(player(), game.getWorld().entities, game.getWorld().finishFlag);
    }
    int count(WorldEvent event) const { return seen[static_cast<std::size_t>(event)]; }

    // What the window shows at `now` on the game clock, with no update step in between.
    sf::Image pictureAt(sf::Time now) {
        game.frame(sf::Time::Zero, now, [] { return KeyState(); });
        return rendered([&](sf::RenderTarget& target) { game.requestFrame().drawScene(target); });
    }
    sf::Time lastStep() const { return gameTime - sf::milliseconds(16); }

    std::array<int, worldEventCount> seen{};
    std::array<int, worldEventCount> heard{}; // sounds due for the events seen
    std::array<std::optional<sf::Time>, worldEventCount> heardAt{};
};

// Pixels that differ between the two pictures inside `area`.
int differing(const sf::Image& a, const sf::Image& b, sf::IntRect area) {
    int count = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.top + area.height, 800); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.left + area.width, 800); ++x)
            count += a.getPixel(x, y) != b.getPixel(x, y);
    return count;
}

sf::IntRect around(const sf::Sprite& sprite) {
    return sf::IntRect(sprite.getGlobalBounds());
}

// The backdrop shows through a banner's panel darkened.
bool panelAt(const sf::Image& image, unsigned x, unsigned y) {
    const sf::Color c = image.getPixel(x, y);
    return c.r + c.g + c.b < 3 * 110;
}
} // namespace

TEST_F(CountedRun, EveryEventIsReportedOnceAndItsCuesFollowIt) {
    auto* monster = dynamic_cast<Monster*>(findEntity("Monster", game.getWorld().entities));
    ASSERT_NE(monster, nullptr);
    for (int i = 0; i < 80; ++i)
        countedStep(); // falling onto the ground is a landing, no footfall
    std::array<int, worldEventCount> landed{};
    landed[static_cast<std::size_t>(WorldEvent::Landing)] = 1;
    EXPECT_EQ(seen, landed);

    // 100 walking steps from a standstill wobble at the 1st, 21st, ... 81st.
    for (int i = 0; i < 100; ++i)
        countedStep(held(true, false));
    EXPECT_EQ(count(WorldEvent::Footfall), 5);

    // One jump, the key held on while in the air, then the landing.
    for (int i = 0; i < 30; ++i)
        countedStep(jumping());
    for (int i = 0; i < 60; ++i)
        countedStep();
    EXPECT_EQ(count(WorldEvent::Jump), 1);
    EXPECT_EQ(count(WorldEvent::Landing), 2);
    EXPECT_EQ(count(WorldEvent::Footfall), 5);

    // The Monster comes for the bag and punches it: the bag flashes, then is itself again.
    const sf::Clock waited;
    while (player().getLeakage() < 0.025 && waited.getElapsedTime() < sf::seconds(15)) {
        if (countedStep().has(WorldEvent::Punch) && count(WorldEvent::Punch) == 2) {
            const sf::IntRect bag = around(player().getBagSprite());
            const sf::Image flash = pictureAt(lastStep() + sf::milliseconds(20));
            const sf::Image after = pictureAt(lastStep() + sf::milliseconds(160));
            EXPECT_GT(differing(flash, after, bag), 500) << "no flash on the bag";
            EXPECT_EQ(differing(after, pictureAt(lastStep() + sf::seconds(1)), bag), 0)
                << "the bag's flash did not end";
        }
    }
    const int monsterPunches = static_cast<int>(std::lround(player().getLeakage() * 100));
    EXPECT_EQ(monsterPunches, 3);
    EXPECT_EQ(count(WorldEvent::Punch), monsterPunches);

    // The bag torn wide open (by the test, between steps): no punch can make it leak more, and
    // the rest of the sand runs out in a few seconds.
    player().punchBag(1.0);
    EXPECT_FALSE(panelAt(pictureAt(lastStep()), 400, 163));
    while (player().getLeftSand() > 0 && waited.getElapsedTime() < sf::seconds(60))
        countedStep();
    ASSERT_EQ(player().getLeftSand(), 0);
    for (int i = 0; i < 100; ++i)
        countedStep();
    EXPECT_EQ(count(WorldEvent::BagEmpty), 1);
    EXPECT_EQ(count(WorldEvent::Punch), monsterPunches);
    EXPECT_TRUE(panelAt(pictureAt(lastStep()), 400, 163))
        << "no empty-bag banner where it goes alone";

    // Five hits; the last leaves the Monster's picture shrinking and fading where it was.
    sf::Sprite lastLiving;
    for (int i = 0; i < 50 && monster->getHealth() > 0; ++i) {
        lastLiving = monster->getSprite();
        countedStep(held(false, true));
    }
    ASSERT_EQ(monster->getHealth(), 0);
    EXPECT_EQ(count(WorldEvent::Hit), 5);
    EXPECT_EQ(count(WorldEvent::Death), 1);
    const sf::IntRect where = around(lastLiving);
    const sf::Image fading = pictureAt(lastStep() + sf::milliseconds(200));
    const sf::Image faded = pictureAt(lastStep() + sf::milliseconds(400));
    EXPECT_GT(differing(fading, faded, where), 200) << "no dying picture";
    EXPECT_EQ(differing(faded, pictureAt(lastStep() + sf::seconds(5)), where), 0)
        << "the dying picture stayed";

    // On to the finish and past it, without a stop.
    int walked = 0;
    for (; walked < 1000 && !game.getWorld().finishFlag; ++walked)
        countedStep(held(true, false));
    ASSERT_TRUE(game.getWorld().finishFlag);
    const sf::FloatRect finish =
        findEntity("Finish", game.getWorld().entities)->getSprite().getGlobalBounds();
    EXPECT_FALSE(game.requestFrame().find(Layer::finishBanner)->bounds().intersects(finish))
        << "the banner covers the finish";
    EXPECT_FALSE(game.requestFrame().find(Layer::emptyBagBanner)->bounds().intersects(finish))
        << "the empty bag's covers it";
    EXPECT_FALSE(game.requestFrame()
                     .find(Layer::finishBanner)
                     ->bounds()
                     .intersects(game.requestFrame().words(Layer::status).getGlobalBounds()));
    EXPECT_FALSE(game.requestFrame()
                     .find(Layer::finishBanner)
                     ->bounds()
                     .intersects(game.requestFrame().find(Layer::emptyBagBanner)->bounds()));
    // Walking on, the finish goes out of sight and the banners come back under the status line,
    // by a slide: no step moves the finish's banner more than a little.
    const sf::Vector2f aside = game.requestFrame().find(Layer::finishBanner)->shows.place.topCentre;
    float longestMove = 0.f;
    for (int i = 0; i < 100; ++i, ++walked) {
        const sf::Vector2f before =
            game.requestFrame().find(Layer::finishBanner)->shows.place.topCentre;
        countedStep(held(true, false));
        const sf::Vector2f moved =
            game.requestFrame().find(Layer::finishBanner)->shows.place.topCentre - before;
        longestMove = std::max(longestMove, std::hypot(moved.x, moved.y));
    }
    const sf::Vector2f home = game.requestFrame().find(Layer::finishBanner)->shows.place.topCentre;
    const sf::Vector2f way = home - aside;
    EXPECT_GT(std::hypot(way.x, way.y), 100.f) << "the banner did not come back";
    EXPECT_LT(longestMove, 0.2f * std::hypot(way.x, way.y)) << "the banner jumped back";
    EXPECT_EQ(game.requestFrame().find(Layer::finishBanner)->shows.place.scale, 1.f);
    EXPECT_EQ(count(WorldEvent::FinishReached), 1);
    EXPECT_EQ(count(WorldEvent::Footfall), 5 + (walked + 19) / 20);
    EXPECT_EQ(count(WorldEvent::Jump), 1);
    EXPECT_EQ(count(WorldEvent::Hit), 5);

    // Both banners, the empty bag's below the finish's with a gap: down the finish panel's left
    // margin to its bottom, then down the empty-bag panel's margin to where it starts.
    const sf::Image both = pictureAt(lastStep());
    auto marginOf = [](const sf::Text& text) {
        return unsigned(400.f - text.getLocalBounds().width / 2.f - 12.f);
    };
    const unsigned finishX = marginOf(game.requestFrame().words(Layer::finishBanner));
    const unsigned emptyX = marginOf(game.requestFrame().words(Layer::emptyBagBanner));
    unsigned y = 163;
    ASSERT_TRUE(panelAt(both, finishX, y)) << "no finish banner";
    while (y < 400 && panelAt(both, finishX, y))
        ++y;
    const unsigned finishBottom = y;
    while (y < 400 && !panelAt(both, emptyX, y))
        ++y;
    EXPECT_LT(y, 400u) << "no empty-bag banner below the finish's";
    EXPECT_GE(y - finishBottom, 12u + 2 * 3u) << "no gap between the banners";

    // Every event's sound was started once for it, in the step that made it, but for the hits
    // of a flurry a step apart, heard as one.
    EXPECT_EQ(heard[static_cast<std::size_t>(WorldEvent::Hit)], 1);
    for (std::size_t i = 0; i < worldEventCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(game.getSoundCues().timesPlayed(static_cast<WorldEvent>(i)), heard[i]);
        if (static_cast<WorldEvent>(i) != WorldEvent::Hit) {
            EXPECT_EQ(heard[i], seen[i]);
        }
    }
}
