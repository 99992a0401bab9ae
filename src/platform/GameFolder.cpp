#include "GameFolder.hpp"

#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

fs::path gameFolder(const fs::path& here, const fs::path& program,
                    const ResourceFolderCheck& whole) {
    if (whole(here / "res"))
        return here;
    std::error_code error;
    const fs::path own = program.parent_path();
    const bool ownThere = fs::is_directory(own / "res", error);
    const bool hereThere = fs::is_directory(here / "res", error);
    // A partial res/ in the working folder does not hide a whole one beside the program.
    if (ownThere && (whole(own / "res") || !hereThere))
        return own;
    if (hereThere)
        return here;
    throw std::runtime_error("res/ is missing beside " + program.filename().u8string() +
                             " — unzip the game again");
}

#ifndef _WIN32
// The launcher (packaging/launcher.sh.in) starts the game in its data folder.
void enterGameFolder(const ResourceFolderCheck&) {}
#endif
