/*
 * Checks which files are accepted as a window icon, and that a refused one is neither reported by
 * SFML nor stops the game from starting. The first test fills a temporary folder with good and bad
 * files, then tries each on one window while SFML's error stream is captured. The second
 * constructs a whole game around a bad icon.
 */
#include "WindowIcon.hpp"
#include "Game.hpp"
#include "TestSupport.hpp"

#include <SFML/System/Err.hpp>
#include <SFML/Window/Window.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// What SFML prints while `body` runs.
template <typename Body> std::string sfmlErrors(Body body) {
    std::ostringstream captured;
    std::streambuf* const previous = sf::err().rdbuf(captured.rdbuf());
    body();
    // The stream outlives this call but the local buffer does not, so the old one goes back before
    // returning.
    sf::err().rdbuf(previous);
    return captured.str();
}
} // namespace

TEST(WindowIcon, IsSetFromAPictureAndSilentlySkippedOtherwise) {
    TempDir dir;
    writePicture(dir / "square.png", 32, 32, sf::Color(201, 164, 106));
    writePicture(dir / "wide.png", 48, 16, sf::Color(201, 164, 106));
    writePicture(dir / "largest.png", 256, 256, sf::Color(201, 164, 106));
    // One pixel wider than the largest accepted picture, so the pair pins the width limit between
    // 256 and 257.
    writePicture(dir / "too_wide.png", 257, 16, sf::Color(201, 164, 106));
    writePicture(dir / "huge.png", 2048, 2048, sf::Color(201, 164, 106)); // X would end the game
    writeText(dir / "text.png", "not a picture");
    writeText(dir / "empty.png", "");
    fs::create_directory(dir / "folder.png");
    const bool pipe = makeFifo(dir / "pipe.png");
#ifndef _WIN32
    ASSERT_TRUE(pipe);
#endif

    sf::Window window(sf::VideoMode(64, 64), "icon test");
    const struct {
        const char* file;
        bool set;
    } cases[] = {
        {"square.png", true},    {"wide.png", true},   {"largest.png", true},
        {"too_wide.png", false}, {"huge.png", false},  {"missing.png", false},
        {"text.png", false},     {"empty.png", false}, {"folder.png", false},
        {"pipe.png", false},
    };
    for (const auto& c : cases) {
        if (!pipe && std::string(c.file) == "pipe.png")
            continue;
        SCOPED_TRACE(c.file);
        // Starts as the wrong answer: for square.png it is false until the call returns true.
        bool set = !c.set;
        const std::string errors =
            sfmlErrors([&] { set = setWindowIcon(window, (dir / c.file).string()); });
        EXPECT_EQ(set, c.set);
        EXPECT_EQ(errors, "");
    }
}

TEST(WindowIcon, TheGameStartsWithAnUnreadableIcon) {
    for (const char* content : {"", "not a picture"}) {
        SCOPED_TRACE(content);
        TempDir dir;
        makeResourceFolder(dir.path());
        writeText(dir / "res/icon.png", content);
        // Destroyed before the folder it was given, as locals go in reverse order.
        WorkingDirectory here(dir.path());
        Game game;
        EXPECT_TRUE(game.getWindow().isOpen());
    }
}
