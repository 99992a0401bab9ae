#pragma once

#include <filesystem>
#include <functional>

// Whether a res folder holds every file the game cannot start without.
using ResourceFolderCheck = std::function<bool(const std::filesystem::path& res)>;

// The folder whose res/ the game should read, of the working folder `here` and the folder of the
// program at `program`: `here` when its res/ holds what the game needs (`whole`), else the
// program's own when that one does. When neither is whole, the one whose res/ is there, `here`
// first, so the start-up check names what is missing in it. With no res/ in either, throws
// std::runtime_error telling the player to unzip the game again.
std::filesystem::path gameFolder(const std::filesystem::path& here,
                                 const std::filesystem::path& program,
                                 const ResourceFolderCheck& whole);

// On Windows, makes gameFolder() of the working folder and the exe the working directory, so a
// game started from a shortcut, from Explorer or from an unrelated folder finds its own files.
// On Linux the installed launcher changes folder itself, and this leaves the working directory
// as it is: res/ under it.
void enterGameFolder(const ResourceFolderCheck& whole);
