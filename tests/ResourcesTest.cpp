/*
 * Checks the game's real res/ first, then how loading fails on damaged copies of it. The Resources
 * tests fill AssetManager's static tables from the real folder and look at sizes, font, sounds and
 * music. startupMessage() empties those tables, builds a small res/ in a temporary folder, damages
 * it, runs loadResources() from there and hands back the error's text for comparison. The last
 * test plays a Game on nothing but the needed pictures and a font. The tables and the working
 * directory belong to the whole process, so the tests share them.
 */
#include "Resources.hpp"
#include "AssetManager.hpp"
#include "Game.hpp"
#include "TestSupport.hpp"

#include <SFML/Audio/Music.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

// The game's own res/ holds everything the code looks up, at sizes the scene relies on.
namespace {
class Resources : public ::testing::Test {
  protected:
    // Runs once, before the suite's first test. The paths are relative, so the tests have to be
    // started from the folder that holds the game's res/.
    static void SetUpTestSuite() {
        AssetManager::addTextures("res/textures");
        AssetManager::addFonts("res/fonts");
        AssetManager::addSounds("res/audio/sounds");
    }
    static sf::Vector2u size(const std::string& key) {
        return AssetManager::getTexture(key).getSize();
    }
};

// Eleven keys, bag_0 to bag_10: the picture shows the leakage in whole tenths, and a full leakage
// of 1.0 is stage 10, hence the inclusive bound.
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
        // An ASSERT, because size() looks the same key up again below, outside any check for
        // exceptions.
        ASSERT_NO_THROW(AssetManager::getTexture(key));
        EXPECT_GT(size(key).x, 0u);
        EXPECT_GT(size(key).y, 0u);
    }
}

TEST_F(Resources, PicturesDrawnThroughOneRectangleShareOneSize) {
    // The hero's and the bag's sprites keep the rectangle of their first picture.
    for (const char* key : {"wendlock_jump", "wendlock_attack"}) {
        SCOPED_TRACE(key);
        // Changing a sprite's texture leaves its rectangle alone, so a larger picture would be cut
        // off and a smaller one read past its edge.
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
    // The family name is read out of the font file, so a name that is not empty shows the file was
    // parsed.
    EXPECT_NE(AssetManager::getFonts("quicksand").getInfo().family, "");
    // With an empty table the loop below would pass without checking a single sound.
    ASSERT_FALSE(AssetManager::sounds.empty());
    for (const auto& [key, sound] : AssetManager::sounds) {
        SCOPED_TRACE(key);
        EXPECT_GT(sound.getSampleCount(), 0u);
    }
    sf::Music music;
    // Opening reads the header and streams the rest later; the length below means nothing unless
    // this succeeded.
    ASSERT_TRUE(music.openFromFile("res/audio/music/level1.wav"));
    EXPECT_GE(music.getDuration(), sf::seconds(20));
    EXPECT_LE(music.getDuration(), sf::seconds(40));
}

namespace {
namespace fs = std::filesystem;

// What starting from a res/ of small plain pictures and the real font says once `spoil` has
// been at it: "" when the game may start. The test's folder is written <dir> in the message.
std::string startupMessage(const std::function<void(const fs::path& res)>& spoil) {
    // The tables outlive each call. Anything left from the last case or from the real res/ would
    // still be there, so they are emptied to make this folder the sole source.
    AssetManager::textures.clear();
    AssetManager::fonts.clear();
    AssetManager::sounds.clear();
    TempDir dir;
    const sf::Vector2u tiny(4, 4);
    makeResourceFolder(dir.path(), {tiny, tiny, tiny, tiny, tiny, tiny});
    // Left empty, yet the unspoiled case expects no message: sounds are not required. The link
    // that a later case puts here also needs the parent folder to exist.
    fs::create_directories(dir / "res/audio/sounds");
    spoil(dir / "res");
    // loadResources() takes no path and reads res/ under the working directory. Declared after
    // dir, this object is destroyed before it.
    WorkingDirectory inside(dir.path());
    // Nothing but StartupError is turned into text; another kind of exception leaves the function
    // and fails the test.
    try {
        loadResources();
        return "";
    } catch (const StartupError& error) {
        std::string message = error.what();
        // The temporary folder's name is not known beforehand, so it is replaced by a fixed mark.
        // Of the expected messages, just the one for a missing res/ contains it; for the others
        // find() gives npos, which replace() would answer with out_of_range.
        const std::size_t at = message.find(dir.path().generic_string());
        if (at != std::string::npos)
            message.replace(at, dir.path().generic_string().size(), "<dir>");
        return message;
    }
}

// Cuts an existing file to zero bytes or creates a new one; the cases below use it both ways.
void emptyFile(const fs::path& file) {
    std::ofstream(file, std::ios::trunc).close();
}
} // namespace

// Messages are compared whole, so wording and order count. Pictures come before the font, the last
// two faults are joined by "and", and the ending says "it" for one fault and "them" for several.
TEST(LoadResources, NamesEveryNeededFileThatIsMissingOrEmptyInOneMessage) {
    const std::string restoreIt = "; restore it from the game's own files";
    const std::string restoreThem = "; restore them from the game's own files";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        std::string message;
    } cases[] = {
        {"nothing spoiled", [](const fs::path&) {}, ""},
        {"the last bag picture, asked for only once the bag has leaked it all",
         [](const fs::path& res) { fs::remove(res / "textures/bag_10.png"); },
         "cannot start without res/textures/bag_10.png (missing)" + restoreIt},
        {"a picture, an empty picture and a font that is not one",
         [](const fs::path& res) {
             fs::remove(res / "textures/bag_3.png");
             emptyFile(res / "textures/monster.png");
             // Removed rather than written over: if this name were a link, the write would go
             // through to the file it points to.
             fs::remove(res / "fonts/quicksand.ttf");
             writeText(res / "fonts/quicksand.ttf", "not a font");
         },
         "cannot start without res/textures/bag_3.png (missing), res/textures/monster.png "
         "(empty) and res/fonts/quicksand.ttf (not a font the game can load)" +
             restoreThem},
        {"a picture packed in place of the picture",
         [](const fs::path& res) {
             // One extension off background.tar.gz leaves background.tar, so the key background
             // has no file. The message still names the near miss to explain it.
             fs::rename(res / "textures/background.png", res / "textures/background.tar.gz");
         },
         "cannot start without res/textures/background.png (missing; background.tar.gz is not "
         "it: a picture's file is its name and one extension)" +
             restoreIt},
        {"the only file of its key under another extension, and not a picture",
         [](const fs::path& res) {
             // With the .png gone, finish.jpg is the one candidate for its key, so the fault is
             // reported under that name. Beside a good picture, as with monster.bmp below, a bad
             // file is no fault.
             fs::remove(res / "textures/finish.png");
             writeText(res / "textures/finish.jpg", "not a picture");
         },
         "cannot start without res/textures/finish.jpg (not a picture the game can load; it "
         "takes PNG, JPEG, WebP, BMP, TGA, PGM and PPM)" +
             restoreIt},
        {"a folder in a picture's place",
         [](const fs::path& res) {
             fs::remove(res / "textures/wendlock_jump.png");
             fs::create_directory(res / "textures/wendlock_jump.png");
         },
         "cannot start without res/textures/wendlock_jump.png (not a file)" + restoreIt},
#ifndef _WIN32 // Windows has no FIFOs
        // Opened, it would hold the game (and this test) for ever: no writer ever comes.
        {"a named pipe in a picture's place",
         [](const fs::path& res) {
             fs::remove(res / "textures/wendlock.png");
             // mkfifo() fails on an existing name, hence the removal before it. A failed ASSERT
             // here returns from the lambda, not from the test.
             ASSERT_EQ(::mkfifo((res / "textures/wendlock.png").c_str(), 0600), 0);
         },
         "cannot start without res/textures/wendlock.png (not a file)" + restoreIt},
#endif
        {"a stray file of a picture's key beside the good one",
         [](const fs::path& res) { writeText(res / "textures/monster.bmp", "not a picture"); }, ""},
        {"an empty font beside a good one",
         [](const fs::path& res) { emptyFile(res / "fonts/quicksand.otf"); }, ""},
        {"the empty font alone",
         [](const fs::path& res) {
             // The file that is there gets reported as empty, instead of quicksand.ttf as missing.
             fs::remove(res / "fonts/quicksand.ttf");
             emptyFile(res / "fonts/quicksand.otf");
         },
         "cannot start without res/fonts/quicksand.otf (empty)" + restoreIt},
        {"the pictures' folder", [](const fs::path& res) { fs::remove_all(res / "textures"); },
         "cannot start without res/textures (missing: it holds the game's pictures)" + restoreIt},
        {"a file in the fonts' folder's place",
         [](const fs::path& res) {
             fs::remove_all(res / "fonts");
             writeText(res / "fonts", "");
         },
         "cannot start without res/fonts (not a folder: it holds the game's font)" + restoreIt},
        {"everything in res/",
         [](const fs::path& res) {
             // res/ stays but holds nothing: each lost folder is named once, not picture by
             // picture. With res/ gone too, the next case expects advice on where to start the
             // game.
             fs::remove_all(res);
             fs::create_directory(res);
         },
         "cannot start without res/textures (missing: it holds the game's pictures) and "
         "res/fonts (missing: it holds the game's font)" +
             restoreThem},
        {"res/ itself", [](const fs::path& res) { fs::remove_all(res); },
         "there is no res/ folder in <dir>: the game reads its pictures and font from res/ in "
         "the folder it is started from; start it from its own folder"},
#ifndef _WIN32 // MinGW's library makes no symbolic links
        // A link to itself cannot be read, even by root.
        {"a sounds folder that cannot be read, as a missing one: sounds are only cues",
         [](const fs::path& res) {
             fs::remove_all(res / "audio/sounds");
             // A link's relative target is resolved from the link's own folder, so "sounds" leads
             // back to itself.
             fs::create_symlink("sounds", res / "audio/sounds");
         },
         ""},
        {"a pictures folder that cannot be read",
         [](const fs::path& res) {
             // The same loop on a folder the game needs does stop it. The words after the colon
             // are the system's text for that error, so they follow the C library's wording.
             fs::remove_all(res / "textures");
             fs::create_symlink("textures", res / "textures");
         },
         "cannot read res/textures: Too many levels of symbolic links"},
#endif
    };
#ifdef _WIN32
    // Printed instead of GTEST_SKIP(), which would return before the remaining cases ran.
    std::cout << "[ SKIPPED  ] a named pipe, and the folders that cannot be read: no FIFOs and "
                 "no symbolic links on Windows\n";
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(startupMessage(c.spoil), c.message);
    }
}

TEST(LoadResources, TheNeededPicturesAreAllTheWorldEverLooksUp) {
    // A res/ holding those pictures and nothing else; the hero walks, jumps and swings while
    // the bag leaks through all its stages.
    TempDir dir;
    for (const std::string& key : neededPictureKeys())
        writePicture(dir / "res/textures" / (key + ".png"), 8, 8);
    fs::create_directories(dir / "res/fonts");
    linkOrCopy("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
               dir / "res/fonts/quicksand.ttf");
    // Entered before the Game is built, so that relative res/ paths lead to this folder from the
    // start.
    WorkingDirectory inside(dir.path());
    Game game;
    KeyState keys;
    // Held through all 330 frames, so a new jump or swing can begin whenever the last one is over.
    keys.right = keys.jump = keys.attack = true;
    for (int stage = 0; stage <= 10; ++stage) {
        SCOPED_TRACE(stage);
        // Just past each tenth, so that rounding cannot leave a stage out; the last is full.
        Player& hero = game.getWorld().player;
        // punchBag() adds to the leakage, so it is given the difference: at stage 3 the bag stands
        // at 0.205 and gets 0.1, making 0.305 and bag_3. At stage 10 the sum is capped at 1.0,
        // which is bag_10.
        hero.punchBag(stage < 10 ? stage / 10.0 + 0.005 - hero.getLeakage() : 1.0);
        // The bag's picture is chosen when the hero ticks, not when the bag is punched, so each
        // stage needs frames of its own: 30 of 12 ms, or 360 ms.
        for (int frame = 0; frame < 30; ++frame)
            ASSERT_NO_THROW(game.frame(sf::milliseconds(12), sf::Time::Zero, [&] { return keys; }));
    }
    // Confirms that the loop reached the full leakage, without which the last bag picture would
    // not have been asked for.
    EXPECT_DOUBLE_EQ(game.getWorld().player.getLeakage(), 1.0);
}
