#pragma once

#include <string>

// Opens /dev/null in place of any of the three standard descriptors that is closed, as some
// launchers start programs. Otherwise the next file or socket the game or a library opens takes
// that number, and whatever is then written to stderr lands in it: started so without a sound
// device, the game hung on Escape. Call it first thing.
void reopenClosedStandardStreams();

// `text` as it may go to a terminal: printable characters as they are (UTF-8 included), every
// control character (a newline, an escape, C1 controls), a backslash and any byte that is not
// UTF-8 as a visible escape (\n, \e, \\, \x9b). A file name holding an escape sequence would
// otherwise clear the player's terminal, and one holding a newline could forge a line of ours.
std::string shownOnTerminal(const std::string& text);
