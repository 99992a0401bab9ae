#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The statuses the command exits with.
namespace exitStatus {
constexpr int quit = 0;        // the player quit, or --help or --version answered
constexpr int cannotStart = 1; // a line on standard error says why
constexpr int badArgument = 2;
} // namespace exitStatus

// What the command's arguments ask, as Debian's users expect of a command: --help (or -h)
// writes the usage to `out`, --version writes "trudgemoor VERSION" there, and either answers
// with status 0; any other argument writes one line to `err` naming it and pointing at --help,
// and answers with status 2. No arguments: no answer, the game starts.
std::optional<int> answerArguments(const std::vector<std::string>& arguments, std::ostream& out,
                                   std::ostream& err);

std::string usage();
