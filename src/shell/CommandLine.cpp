/*
 * Answers the command line before any game starts: the usage text and the version go to one
 * stream, complaints to the other, and the caller gets an exit status, or no value when there is
 * nothing to answer. The usage's list of controls is built from the rows of controls(), so a
 * change to that table shows in --help with no edit here. Just one argument is named in a
 * complaint, however many were given.
 */
#include "CommandLine.hpp"

#include "ControlTable.hpp"
#include "Terminal.hpp"

#include <filesystem>
#include <sstream>
#include <system_error>

#ifndef TRUDGEMOOR_VERSION
#error "the build names the game's version"
#endif

namespace {
// The keys' column; longer keys take a line of their own.
constexpr std::size_t keysWidth = 20;
} // namespace

std::string usage() {
    std::ostringstream out;
    out << "Usage: trudgemoor [--help | --version]\n"
           "\n"
           "A small side-scrolling game: Wendlock carries a leaking bag of sand across the\n"
           "moor, beats off the bog-wisp that punches it, and walks on to the cairn.\n"
           "\n"
           "Controls (the keyboard and a gamepad work together):\n";
    // Each row puts its keys in a column of 20 after two spaces, and what they do after it. "F11,
    // or Alt+Enter" has 17 characters and gets 3 spaces; "Esc, or the window's close button" has
    // 33, so its description goes on the next line, indented by 22 to the same column.
    for (const Control& row : controls()) {
        const std::string keys = keysColumn(row);
        const std::string indent(2 + keysWidth, ' ');
        out << "  " << keys;
        // Strictly less, so at least one space parts the keys from their description; keys of
        // exactly 20 characters already take their own line.
        if (keys.size() < keysWidth)
            out << std::string(keysWidth - keys.size(), ' ');
        else
            out << '\n' << indent;
        out << row.does << '\n';
        if (!row.padName.empty())
            out << indent << "on a gamepad: " << row.padName << '\n';
    }
    out << "\n"
#ifdef _WIN32
           "Data: the pictures, sounds and font in res\\ of the folder it is started in when\n"
           "it holds them all, else in res\\ beside trudgemoor.exe.\n"
#else
           "Data: the pictures, sounds and font in res/ of the folder it is started in; the\n"
           "installed command /usr/games/trudgemoor starts it in /usr/share/games/trudgemoor.\n"
#endif
           "\n"
           "Exit status:\n"
           "  0  the player quit, or --help or --version answered\n"
           "  1  the game could not start; a line on standard error beginning \"trudgemoor:\"\n"
           "     says why\n"
           "  2  an argument it does not take\n";
    return out.str();
}

std::optional<int> answerArguments(const std::vector<std::string>& arguments, std::ostream& out,
                                   std::ostream& err) {
    if (arguments.empty())
        return std::nullopt;
    const std::string& first = arguments.front();
    if (arguments.size() == 1 && (first == "--help" || first == "-h")) {
        out << usage();
        return exitStatus::quit;
    }
    if (arguments.size() == 1 && first == "--version") {
        out << "trudgemoor " << TRUDGEMOOR_VERSION << '\n';
        return exitStatus::quit;
    }
    // The first that is not taken alone: "--help --bogus" names --bogus.
    std::string named = first;
    // A second argument surely exists here: each of these options given alone has returned above.
    if (first == "--help" || first == "-h" || first == "--version")
        named = arguments[1];
    // A file dropped on the program (Explorer starts it with the file's path) or named after it:
    // named by its name alone, which reads the same on every system.
    const std::filesystem::path path = std::filesystem::u8path(named);
    std::error_code error;
    // The dash is tested first, so an option is reported as an argument even where a file has that
    // name. With the error code, exists reports a failed lookup as false instead of throwing, and
    // the argument then gets the general message below.
    if (named.rfind('-', 0) != 0 && std::filesystem::exists(path, error)) {
        err << "trudgemoor: the game opens no files (\""
            << shownOnTerminal(path.filename().u8string())
            << "\" was given); start it without one\n";
        return exitStatus::badArgument;
    }
    err << "trudgemoor: unexpected argument \"" << shownOnTerminal(named)
        << "\"; see trudgemoor --help\n";
    return exitStatus::badArgument;
}
