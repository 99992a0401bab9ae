#include "AssetManager.hpp"

#include <SFML/Audio/Music.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game's own res/ holds everything the code looks up, at sizes the scene relies on.
namespace {
class Resources : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        AssetManager::addTextures("res/textures");
        AssetManager::addFonts("res/fonts");
        AssetManager::addSounds("res/audio/sounds");
    }
    static sf::Vector2u size(const std::string& key) {
        return AssetManager::getTexture(key).getSize();
    }
};

std::vector<std::string> bagKeys() {
    std::vector<std::string> keys;
    for (int stage = 0; stage <= 10; ++stage)
        keys.push_back("bag_" + std::to_string(stage));
    return keys;
}
} // namespace

TEST_F(Resources, EveryPictureTheGameLooksUpLoads) {
    std::vector<std::string> keys{"ground_tile",     "background", "wendlock", "wendlock_jump",
                                  "wendlock_attack", "monster",    "finish"};
    for (const std::string& key : bagKeys())
        keys.push_back(key);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        ASSERT_NO_THROW(AssetManager::getTexture(key));
        EXPECT_GT(size(key).x, 0u);
        EXPECT_GT(size(key).y, 0u);
    }
}

TEST_F(Resources, PicturesDrawnThroughOneRectangleShareOneSize) {
    // The hero's and the bag's sprites keep the rectangle of their first picture.
    for (const char* key : {"wendlock_jump", "wendlock_attack"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(size(key), size("wendlock"));
    }
    for (const std::string& key : bagKeys()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(size(key), size("bag_0"));
    }
}

TEST_F(Resources, TheStripsCoverTheWindow) {
    EXPECT_GE(size("ground_tile").y, size("ground_tile").x) << "the ground strip would end short";
    EXPECT_GE(size("background").x, 800u);
}

TEST_F(Resources, TheFontTheSoundsAndTheMusicLoad) {
    EXPECT_NE(AssetManager::getFonts("quicksand").getInfo().family, "");
    ASSERT_FALSE(AssetManager::sounds.empty());
    for (const auto& [key, sound] : AssetManager::sounds) {
        SCOPED_TRACE(key);
        EXPECT_GT(sound.getSampleCount(), 0u);
    }
    sf::Music music;
    ASSERT_TRUE(music.openFromFile("res/audio/music/level1.wav"));
    EXPECT_GE(music.getDuration(), sf::seconds(20));
    EXPECT_LE(music.getDuration(), sf::seconds(40));
}
