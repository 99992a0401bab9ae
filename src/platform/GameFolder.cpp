#include "GameFolder.hpp"

// The launcher (packaging/launcher.sh.in) starts the game in its data folder.
void enterGameFolder() {}
