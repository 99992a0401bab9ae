#pragma once

#include <string>

// Shows why the game will not start where the player sees it without a terminal: on Windows a
// message box, which the player closes. On Linux nothing more than the line on stderr.
void showRefusal(const std::string& message);
