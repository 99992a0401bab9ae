/*
 * Runs gameFolder over all nine pairings of a missing, partial or whole res/ in the working folder
 * and beside the program. Each case builds both folders in its own temporary directory, then
 * compares the folder returned, or the exception's text, with the table.
 */
#include "GameFolder.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

// The working folder's res/ and the program's, each whole, partial or not there: which folder the
// game reads, or the refusal. A res/ counts as whole here when it holds a file "whole".
TEST(GameFolder, TakesTheWorkingFoldersResWhenWholeElseTheProgramsOwn) {
    enum Res { none, partial, whole };
    struct Case {
        Res here, own;
        const char* chosen; // "here", "own" or "refused"
    };
    // With neither res/ whole, a partial one still beats none and the working folder's comes
    // first: {partial, partial} gives "here", {none, partial} gives "own".
    const Case cases[] = {
        {whole, whole, "here"},     {whole, none, "here"},   {whole, partial, "here"},
        {partial, whole, "own"},    {none, whole, "own"},    {none, partial, "own"},
        {partial, partial, "here"}, {partial, none, "here"}, {none, none, "refused"},
    };
    const ResourceFolderCheck isWhole = [](const fs::path& res) {
        return fs::exists(res / "whole");
    };
    for (const Case& each : cases) {
        // The enum prints as a number: "here 1, own 2" is {partial, whole}.
        SCOPED_TRACE("here " + std::to_string(each.here) + ", own " + std::to_string(each.own));
        TempDir dir;
        const fs::path here = dir / "here", own = dir / "game";
        for (const auto& [folder, res] : {std::pair{here, each.here}, std::pair{own, each.own}}) {
            fs::create_directories(folder);
            if (res != none)
                fs::create_directories(folder / "res");
            if (res == whole)
                writeText(folder / "res" / "whole", "");
        }
        // No file is created at this path; the refusal quotes its name.
        const fs::path program = own / "trudgemoor.exe";
        if (std::string(each.chosen) == "refused") {
            try {
                gameFolder(here, program, isWhole);
                ADD_FAILURE() << "no refusal";
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(),
                             "res/ is missing beside trudgemoor.exe — unzip the game again");
            }
            // Falling through would call gameFolder again, outside the try.
            continue;
        }
        EXPECT_EQ(gameFolder(here, program, isWhole),
                  std::string(each.chosen) == "here" ? here : own);
    }
}
