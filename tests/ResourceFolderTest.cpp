/*
 * Builds a fresh res/ in a temporary folder for each case, damages it in one way and compares what
 * holdsNeededFiles() answers with the verdict beside the case.
 */
#include "ResourceFolder.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

// A whole res/ holds what the game needs; each way one loses a needed file does not.
TEST(ResourceFolder, HoldsNeededFilesOnlyWithEveryPictureAndTheFont) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& res)> spoil;
        bool holds;
    };
    const Case cases[] = {
        {"whole", [](const fs::path&) {}, true},
        {"another kind of picture file",
         [](const fs::path& res) {
             // The name before the extension is what has to match, so monster.webp still serves as
             // monster.
             fs::rename(res / "textures/monster.png", res / "textures/monster.webp");
         },
         true},
        {"a bag stage missing", [](const fs::path& res) { fs::remove(res / "textures/bag_7.png"); },
         false},
        {"the font missing", [](const fs::path& res) { fs::remove(res / "fonts/quicksand.ttf"); },
         false},
        {"a picture with two extensions",
         [](const fs::path& res) {
             // Taking one extension off leaves finish.png, not finish, so that picture counts as
             // lost.
             fs::rename(res / "textures/finish.png", res / "textures/finish.png.bak");
         },
         false},
        {"a folder in a picture's place",
         [](const fs::path& res) {
             // The file goes first, since a directory cannot be made under a name already taken.
             fs::remove(res / "textures/wendlock.png");
             fs::create_directory(res / "textures/wendlock.png");
         },
         false},
        {"no textures folder", [](const fs::path& res) { fs::remove_all(res / "textures"); },
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TempDir dir;
        makeResourceFolder(dir.path());
        each.spoil(dir / "res");
        EXPECT_EQ(holdsNeededFiles(dir / "res"), each.holds);
    }
    // Nothing is built here, so res/ itself is absent: the answer is a plain false.
    TempDir empty;
    EXPECT_FALSE(holdsNeededFiles(empty / "res"));
}
