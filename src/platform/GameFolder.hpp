#pragma once

// Makes the game's own folder the working directory when the one it was started in has no res/
// folder, so a game started from a shortcut or from Explorer finds its pictures beside the
// program. A res/ folder under the working directory comes first. On Linux the installed
// launcher changes folder itself, and this leaves the working directory as it is.
void enterGameFolder();
