#include "AssetManager.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::set<std::string> textureKeys() {
    std::set<std::string> keys;
    for (const auto& entry : AssetManager::textures)
        keys.insert(entry.first);
    return keys;
}

class AssetManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AssetManager::textures.clear();
        AssetManager::fonts.clear();
        AssetManager::sounds.clear();
    }
    TempDir dir;
};
} // namespace

TEST(FilenameNoExtension, KeysAreTheFileNameWithoutItsLastExtension) {
    const struct {
        const char* path;
        const char* key;
    } cases[] = {
        {"monster.png", "monster"},
        {"res/textures/ground_tile.png", "ground_tile"},
        {"a.b.png", "a.b"},
        {"name.", "name"},
        {".png", ".png"},
        {"notes", "notes"},
        {"res/textures/", ""},
        {"/", ""},
        {"..", ".."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(filenameNoExtension(c.path), c.key);
    }
}

TEST_F(AssetManagerTest, AFolderYieldsOneKeyPerFile) {
    writePicture(dir / "monster.png", 4, 3);
    writePicture(dir / "ground_tile.png", 2, 2);
    AssetManager::addTextures(dir.path());
    EXPECT_EQ(textureKeys(), (std::set<std::string>{"monster", "ground_tile"}));
    EXPECT_EQ(AssetManager::getTexture("monster").getSize(), sf::Vector2u(4, 3));
}

TEST_F(AssetManagerTest, AnEmptyFolderAddsNothing) {
    AssetManager::addTextures(dir.path());
    EXPECT_TRUE(AssetManager::textures.empty());
}

TEST_F(AssetManagerTest, UnloadableEntriesKeepAnEmptyAssetAndFillingGoesOn) {
    writeText(dir / "notes.txt", "not a picture");
    writePicture(dir / "old" / "inside.png", 2, 2);
    writePicture(dir / "finish.png", 5, 7);
    AssetManager::addTextures(dir.path());
    EXPECT_EQ(textureKeys(), (std::set<std::string>{"notes", "old", "finish"}));
    EXPECT_EQ(AssetManager::getTexture("notes").getSize(), sf::Vector2u(0, 0));
    EXPECT_EQ(AssetManager::getTexture("old").getSize(), sf::Vector2u(0, 0));
    EXPECT_EQ(AssetManager::getTexture("finish").getSize(), sf::Vector2u(5, 7));
}

TEST_F(AssetManagerTest, AMissingFolderIsOneEmptyEntryNamedAfterIt) {
    AssetManager::addTextures(dir / "textures");
    EXPECT_EQ(textureKeys(), (std::set<std::string>{"textures"}));
    EXPECT_EQ(AssetManager::getTexture("textures").getSize(), sf::Vector2u(0, 0));
}

TEST_F(AssetManagerTest, FillingTwiceReloadsInPlace) {
    writePicture(dir / "monster.png", 4, 4);
    AssetManager::addTextures(dir.path());
    const sf::Texture* before = &AssetManager::getTexture("monster");
    writePicture(dir / "monster.png", 8, 2);
    AssetManager::addTextures(dir.path());
    EXPECT_EQ(AssetManager::textures.size(), 1u);
    EXPECT_EQ(&AssetManager::getTexture("monster"), before);
    EXPECT_EQ(before->getSize(), sf::Vector2u(8, 2));
}

TEST_F(AssetManagerTest, SameNameWithTwoExtensionsIsOneEntry) {
    writePicture(dir / "monster.png", 4, 4);
    writePicture(dir / "monster.bmp", 6, 6);
    AssetManager::addTextures(dir.path());
    EXPECT_EQ(AssetManager::textures.size(), 1u);
    const unsigned width = AssetManager::getTexture("monster").getSize().x;
    EXPECT_TRUE(width == 4 || width == 6);
}

TEST_F(AssetManagerTest, ASingleFileAddsThatFile) {
    writePicture(dir / "bag_3.png", 3, 3);
    writePicture(dir / "other.png", 3, 3);
    AssetManager::addTextures(dir / "bag_3.png");
    EXPECT_EQ(textureKeys(), (std::set<std::string>{"bag_3"}));
}

TEST_F(AssetManagerTest, TheThreeKindsAreSeparateMaps) {
    writeText(dir / "quicksand.ttf", "not a font");
    AssetManager::addFonts(dir.path());
    AssetManager::addSounds(dir.path());
    EXPECT_EQ(AssetManager::fonts.count("quicksand"), 1u);
    EXPECT_EQ(AssetManager::sounds.count("quicksand"), 1u);
    EXPECT_TRUE(AssetManager::textures.empty());
    EXPECT_EQ(AssetManager::getSounds("quicksand").getSampleCount(), 0u);
}

TEST_F(AssetManagerTest, KeysAreExactAndAMissingKeySaysWhereItLooked) {
    writePicture(dir / "monster.png", 2, 2);
    AssetManager::addTextures(dir.path());
    for (const char* key : {"Monster", "monster.png", ""}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(AssetManager::getTexture(key), MissingAssetError);
    }
    try {
        AssetManager::getTexture("ground_tile");
        FAIL() << "no error";
    } catch (const MissingAssetError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "missing texture \"ground_tile\": no file named ground_tile.* was found in " +
                      dir.path().string());
    }
    AssetManager::addFonts(dir / "fonts");
    EXPECT_THROW(AssetManager::getFonts("quicksand"), MissingAssetError);
    EXPECT_THROW(AssetManager::getSounds("jump"), MissingAssetError);
}

TEST_F(AssetManagerTest, ANamedPipeGetsAnEntryButIsNeverOpened) {
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    fs::create_symlink(dir / "nowhere.png", dir / "dangling.png");
    writePicture(dir / "monster.png", 2, 2);
    AssetManager::addTextures(dir.path()); // would block for ever if it opened the pipe
    EXPECT_EQ(textureKeys(), (std::set<std::string>{"pipe", "dangling", "monster"}));
    EXPECT_EQ(AssetManager::getTexture("pipe").getSize(), sf::Vector2u(0, 0));
}

TEST_F(AssetManagerTest, AFileSystemErrorLeavesTheAddOperation) {
    // A name longer than the system allows cannot even be asked about, even by root.
    writePicture(dir / "monster.png", 2, 2);
    AssetManager::addTextures(dir.path());
    EXPECT_THROW(AssetManager::addTextures(dir / std::string(300, 'a')), fs::filesystem_error);
    EXPECT_EQ(AssetManager::textures.count("monster"), 1u);
}
