#pragma once

#include <cstdint>
#include <string>

// The largest picture, font or sound file the game reads. Pictures are read whole before they are
// decoded, so a huge file, or a link to one, would take as much memory; the game's own largest
// file is the 1.4 MB music, which is streamed and not bounded.
constexpr std::uintmax_t maxResourceFileBytes = 64ull * 1024 * 1024;

// Whether `file` is a regular file, links followed: the only kind the game opens. Opening a named
// pipe would block the game for ever, and a folder cannot load anyway.
bool regularFile(const std::string& file);

// Whether SFML may be handed `file`: a regular file (links followed), or a missing one, which
// SFML refuses on its own.
bool fileOpenable(const std::string& file);

// fileOpenable, and no larger than maxResourceFileBytes. The size comes from the file system:
// the file itself is not read.
bool resourceFileOpenable(const std::string& file);
