#include "FileCheck.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// A file of that many bytes that takes no room on disk: it is never read.
void writeSparse(const fs::path& file, std::uintmax_t bytes) {
    writeText(file, "");
    fs::resize_file(file, bytes);
}
} // namespace

TEST(FileCheck, ResourceFilesAreRegularAndAtMostTheBound) {
    // `regular`: a file the game opens itself; `openable`: one SFML may be handed.
    TempDir dir;
    writeText(dir / "small.png", "a few bytes");
    writeSparse(dir / "at_the_bound.png", maxResourceFileBytes);
    writeSparse(dir / "one_byte_more.png", maxResourceFileBytes + 1);
    writeSparse(dir / "six_gigabytes", 6ull << 30);
    const bool links = makeSymlink(dir / "six_gigabytes", dir / "link_to_six_gigabytes.png") &&
                       makeSymlink(dir / "small.png", dir / "link_to_small.png");
    fs::create_directory(dir / "folder.png");
    const bool pipe = makeFifo(dir / "pipe.png");
#ifndef _WIN32
    ASSERT_TRUE(pipe);
#endif
    const struct {
        const char* file;
        bool openable;
        bool resource;
        bool regular;
    } cases[] = {
        {"small.png", true, true, true},
        {"at_the_bound.png", true, true, true},
        {"one_byte_more.png", true, false, true},
        {"link_to_six_gigabytes.png", true, false, true},
        {"link_to_small.png", true, true, true},
        {"missing.png", true, true, false}, // SFML refuses it with its own line
        {"folder.png", false, false, false},
        {"pipe.png", false, false, false}, // opening it would block for ever
    };
    for (const auto& c : cases) {
        const std::string file = c.file;
        if ((!pipe && file == "pipe.png") || (!links && file.rfind("link_", 0) == 0))
            continue;
        SCOPED_TRACE(c.file);
        EXPECT_EQ(regularFile((dir / c.file).string()), c.regular);
        EXPECT_EQ(fileOpenable((dir / c.file).string()), c.openable);
        EXPECT_EQ(resourceFileOpenable((dir / c.file).string()), c.resource);
    }
}
