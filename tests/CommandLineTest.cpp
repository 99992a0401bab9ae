/*
 * Runs answerArguments on argument lists and compares three results: the optional status it
 * returns, the text on its output stream and the text on its error stream. Each call gets fresh
 * string streams, so nothing carries over from one case to the next. Refused arguments must leave
 * the output stream empty and put the whole message on the error stream.
 */
#include "CommandLine.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <sstream>

TEST(CommandLine, AnswersWhatItTakesAndNamesWhatItDoesNot) {
    struct Case {
        std::vector<std::string> arguments;
        // Empty when no arguments were given: there is then no status and nothing is written.
        std::optional<int> status;
        std::string out; // its start
        std::string err;
    };
    const Case cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--help"}, 0, "Usage: trudgemoor", ""},
        {{"-h"}, 0, "Usage: trudgemoor", ""},
        {{"--version"}, 0, "trudgemoor 1.", ""},
        {{"--bogus"},
         2,
         "",
         "trudgemoor: unexpected argument \"--bogus\"; see trudgemoor --help\n"},
        {{"--help", "--bogus"},
         2,
         "",
         "trudgemoor: unexpected argument \"--bogus\"; see trudgemoor --help\n"},
        {{"--version", "--help"},
         2,
         "",
         "trudgemoor: unexpected argument \"--help\"; see trudgemoor --help\n"},
        {{"-"}, 2, "", "trudgemoor: unexpected argument \"-\"; see trudgemoor --help\n"},
        {{"\x1b[2J"}, 2, "", "trudgemoor: unexpected argument \"\\e[2J\"; see trudgemoor --help\n"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.arguments.empty() ? "(none)" : each.arguments.front());
        std::ostringstream out, err;
        EXPECT_EQ(answerArguments(each.arguments, out, err), each.status);
        // Only as many characters as the case gives are compared, so "trudgemoor 1." accepts
        // whatever follows the dot.
        EXPECT_EQ(out.str().substr(0, each.out.size()), each.out);
        // An empty expected start would match any output above, so silence needs its own check.
        EXPECT_EQ(out.str().empty(), each.out.empty());
        EXPECT_EQ(err.str(), each.err);
    }
}

// A file dropped on the program arrives as its path: the game says it opens none, still status 2.
TEST(CommandLine, SaysItOpensNoFilesWhenGivenOne) {
    TempDir dir;
    writeText(dir / "level.png", "");
    // The argument is the full path, while the message expected below names just level.png.
    const std::string file = (dir / "level.png").u8string();
    std::ostringstream out, err;
    EXPECT_EQ(answerArguments({file}, out, err), exitStatus::badArgument);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(
        err.str(),
        "trudgemoor: the game opens no files (\"level.png\" was given); start it without one\n");
}
