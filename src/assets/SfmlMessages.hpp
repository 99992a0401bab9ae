#pragma once

#include <sstream>
#include <streambuf>
#include <string>

// Keeps what SFML writes to its error stream for one scope, instead of the terminal: a file it
// refuses is named, with the reason, in one line of the game's own ("PPM image not 8-bit",
// "Unable to open file" and "failed to set the Unicode character set" said it beside ours).
class SfmlMessagesKept {
  public:
    SfmlMessagesKept();
    ~SfmlMessagesKept();
    SfmlMessagesKept(const SfmlMessagesKept&) = delete;
    SfmlMessagesKept& operator=(const SfmlMessagesKept&) = delete;

    std::string text() const { return kept.str(); }

  private:
    std::stringbuf kept;
    std::streambuf* previous;
};
