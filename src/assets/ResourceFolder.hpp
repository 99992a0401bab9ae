#pragma once

#include <filesystem>

// Whether `res` holds a file for every picture the world looks up and for the status font, in
// its textures and fonts folders: what the game cannot start without. Only names are looked at
// (a file of each key, any extension); whether they load is the start-up check's to say.
bool holdsNeededFiles(const std::filesystem::path& res);
