#pragma once

#include <string>

// `message` with the paths in it written with `separator`: each '/' becomes it, but in a word
// holding "://" (an address). The game's messages hold no other slash than a path's.
std::string withSeparator(const std::string& message, char separator);

// `message` as the player's system writes paths: with '\' on Windows, unchanged elsewhere.
std::string withNativePaths(const std::string& message);
