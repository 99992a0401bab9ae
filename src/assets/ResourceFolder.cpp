/*
 * Tests a candidate resource folder by gathering the keys of its picture and font files, then
 * looking up each needed key.
 */
#include "ResourceFolder.hpp"

#include "AssetManager.hpp"
#include "FileCheck.hpp"
#include "Resources.hpp"

#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The keys of the regular files in `folder`.
std::set<std::string> keysIn(const fs::path& folder) {
    std::set<std::string> keys;
    std::error_code error;
    // An unreadable folder ends the loop without throwing; keys not reached count as absent.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        if (regularFile(entry->path().string()))
            keys.insert(filenameNoExtension(entry->path()));
    return keys;
}
} // namespace

bool holdsNeededFiles(const fs::path& res) {
    // res/textures and res/fonts as the catalogue names them, under `res` instead.
    const auto under = [&](const char* folder) {
        // Works on the text of the paths alone: "res/textures" relative to "res" is "textures", so
        // `res` of "/games/res" gives "/games/res/textures".
        return res / fs::path(folder).lexically_relative(resources::folder);
    };
    const std::set<std::string> pictures = keysIn(under(resources::picturesFolder));
    for (const std::string& key : neededPictureKeys())
        if (pictures.count(key) == 0)
            return false;
    return keysIn(under(resources::fontsFolder)).count(statusFontKey) > 0;
}
