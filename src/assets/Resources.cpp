#include "Resources.hpp"

#include "AssetManager.hpp"
#include "FileCheck.hpp"
#include "FontCheck.hpp"
#include "MemoryCheck.hpp"
#include "PictureCheck.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {
const fs::path resFolder = resources::folder;
const fs::path soundFolder = resources::soundsFolder;

// A kind of file the game needs, where it lives and what its file is called in a message.
struct Kind {
    fs::path folder;
    const char* extension; // the one a message suggests; any the library reads will do
    const char* what;
};
const Kind pictureFiles{resources::picturesFolder, ".png", "picture"};
const Kind fontFiles{resources::fontsFolder, ".ttf", "font"};

bool usable(const sf::Texture& texture) {
    return texture.getSize().x > 0 && texture.getSize().y > 0;
}
// A font that failed to load has no face, so no line height; its family name may still be the
// one an earlier file gave it.
bool usable(const sf::Font& font) {
    return font.getLineSpacing(30) > 0.f;
}

// Why a file that is there gave nothing.
std::string whyUnusable(const fs::path& file, const Kind& kind) {
    if (!regularFile(file.string()))
        return "not a file";
    std::error_code error;
    if (fs::file_size(file, error) == 0 && !error)
        return "empty";
    if (!std::ifstream(file, std::ios::binary))
        return "cannot be read";
    std::string problem =
        &kind == &pictureFiles ? pictureFileProblem(file.string()) : fontProblem(file.string());
    if (problem.empty()) // the check passed, and the decoder refused it all the same
        return &kind == &pictureFiles ? pictureNotLoadable
                                      : std::string("not a ") + kind.what + " the game can load";
    return problem;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

// The problem with `key`, if the catalogue has no usable asset for it: the file to restore, or
// the files of that key that gave nothing. A file whose name has the key and more than one
// extension (background.tar.gz) counts as a look-alike, not as the file.
template <typename Asset>
void addProblems(std::vector<std::string>& problems, const std::map<std::string, Asset>& map,
                 const Kind& kind, const std::string& key) {
    const auto found = map.find(key);
    if (found != map.end() && usable(found->second))
        return;
    std::vector<std::string> tried, lookalikes;
    std::error_code error;
    for (fs::directory_iterator entry(kind.folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path name = entry->path().filename();
        if (filenameNoExtension(name) == key)
            tried.push_back((kind.folder / name).generic_string() + " (" +
                            whyUnusable(entry->path(), kind) + ")");
        else if (name.string().rfind(key + ".", 0) == 0)
            lookalikes.push_back(name.string());
    }
    if (!tried.empty()) {
        problems.insert(problems.end(), tried.begin(), tried.end());
        return;
    }
    std::string missing = (kind.folder / (key + kind.extension)).generic_string() + " (missing";
    if (!lookalikes.empty())
        missing += "; " + joined(lookalikes) + (lookalikes.size() == 1 ? " is" : " are") +
                   " not it: a " + kind.what + "'s file is its name and one extension";
    problems.push_back(missing + ")");
}

template <typename Asset>
void addProblems(std::vector<std::string>& problems, const std::map<std::string, Asset>& map,
                 const Kind& kind, const std::vector<std::string>& keys) {
    std::vector<std::string> found;
    for (const std::string& key : keys)
        addProblems(found, map, kind, key);
    // One line for a whole folder that is not there, not one per file.
    std::error_code error;
    if (!found.empty() && !fs::is_directory(kind.folder, error))
        found = {kind.folder.generic_string() +
                 (fs::exists(kind.folder, error) ? " (not a folder" : " (missing") +
                 ": it holds the game's " + kind.what + (keys.size() == 1 ? ")" : "s)")};
    problems.insert(problems.end(), found.begin(), found.end());
}

template <typename Add> void fillOrStop(Add add, const fs::path& folder) {
    try {
        add(folder);
    } catch (const fs::filesystem_error& error) {
        throw StartupError("cannot read " + folder.generic_string() + ": " +
                           error.code().message());
    }
}

// One part per needed file (or missing folder) that gave nothing, in the order of the lookups.
std::vector<std::string> neededAssetProblems() {
    std::vector<std::string> problems;
    addProblems(problems, AssetManager::textures, pictureFiles, neededPictureKeys());
    addProblems(problems, AssetManager::fonts, fontFiles, std::vector<std::string>{statusFontKey});
    return problems;
}

// The needed files, of those that are there, whose load failed for want of memory.
std::vector<std::string> filesShortOfMemory() {
    std::vector<std::string> files;
    for (const Kind* kind : {&pictureFiles, &fontFiles}) {
        std::error_code error;
        for (fs::directory_iterator entry(kind->folder, error), end; !error && entry != end;
             entry.increment(error))
            if (loadRanOutOfMemory(entry->path()))
                files.push_back(entry->path().generic_string());
    }
    return files;
}

void requireNeededAssets() {
    const std::vector<std::string> problems = neededAssetProblems();
    if (problems.empty())
        return;
    // Not the files' fault: telling the player to restore good files would send them astray.
    const std::vector<std::string> shortOfMemory = filesShortOfMemory();
    if (!shortOfMemory.empty())
        throw StartupError("ran out of memory loading " + shortOfMemory.front() +
                           (shortOfMemory.size() > 1
                                ? " and " + std::to_string(shortOfMemory.size() - 1) + " more"
                                : std::string()) +
                           "; close other programs or give the game more memory");
    std::error_code error;
    if (!fs::is_directory(resFolder, error)) {
        const fs::path here = fs::current_path(error);
        throw StartupError("there is no res/ folder in " + here.generic_string() +
                           ": the game reads its pictures and font from res/ in the folder it is "
                           "started from; start it from its own folder");
    }
    throw StartupError("cannot start without " + joined(problems) + "; restore " +
                       (problems.size() == 1 ? "it" : "them") + " from the game's own files");
}
} // namespace

// As the entities look them up: the Player its three pictures and the bag's (one per 10 % leaked,
// up to 100 %), the Ground, the Background, the Monster and the Finish one each.
std::vector<std::string> neededPictureKeys() {
    std::vector<std::string> keys{pictures::hero, pictures::heroJumping, pictures::heroAttacking};
    for (int stage = 0; stage < pictures::bagStages; ++stage)
        keys.push_back(pictures::bag(stage));
    for (const char* key :
         {pictures::groundTile, pictures::background, pictures::monster, pictures::finish})
        keys.push_back(key);
    return keys;
}

namespace {
// A picture's file and the pixels its header declares.
struct Declared {
    fs::path file;
    std::uint64_t width, height;
};

// The pictures in res/textures that would load, as their headers declare them: one too large on
// its own is left empty anyway.
std::vector<Declared> declaredPictures() {
    std::vector<Declared> declared;
    std::error_code error;
    for (fs::directory_iterator entry(pictureFiles.folder, error), end; !error && entry != end;
         entry.increment(error)) {
        Declared picture{entry->path(), 0, 0};
        if (pictureDeclaredSize(picture.file.string(), picture.width, picture.height) &&
            pictureSizeFits(picture.width, picture.height, ~0u))
            declared.push_back(picture);
    }
    return declared;
}

// Stops the start, before any picture is decoded, when the pictures in res/textures would take
// more than maxTotalPicturePixels together, naming the largest.
void requirePictureBudget() {
    std::vector<Declared> declared = declaredPictures();
    std::uint64_t total = 0;
    for (const Declared& picture : declared)
        total += picture.width * picture.height;
    if (total <= maxTotalPicturePixels)
        return;
    std::sort(declared.begin(), declared.end(), [](const Declared& a, const Declared& b) {
        return a.width * a.height > b.width * b.height;
    });
    std::vector<std::string> largest;
    for (std::size_t i = 0; i < declared.size() && i < 3; ++i)
        largest.push_back(declared[i].file.generic_string() + " (" +
                          std::to_string(declared[i].width) + " × " +
                          std::to_string(declared[i].height) + ")");
    const auto millions = [](std::uint64_t pixels) {
        return std::to_string((pixels + 500000) / 1000000) + " million";
    };
    throw StartupError("the pictures in " + pictureFiles.folder.generic_string() + " hold " +
                       millions(total) + " pixels, more than the " +
                       millions(maxTotalPicturePixels) + " the game loads; the largest are " +
                       joined(largest) + "; remove the pictures that are not the game's own");
}
} // namespace

std::uint64_t picturesBeyondOwnMb() {
    constexpr std::uint64_t ownPixels = 3200000, bytesPerPixel = 12;
    std::uint64_t total = 0;
    for (const Declared& picture : declaredPictures())
        total += picture.width * picture.height;
    // Past the budget the start stops anyway, before anything is decoded.
    total = std::min(total, maxTotalPicturePixels);
    return total > ownPixels ? ((total - ownPixels) * bytesPerPixel) >> 20 : 0;
}

void loadResources() {
    requirePictureBudget();
    fillOrStop(AssetManager::addTextures, pictureFiles.folder);
    fillOrStop(AssetManager::addFonts, fontFiles.folder);
    try {
        AssetManager::addSounds(soundFolder);
    } catch (const fs::filesystem_error&) {
        // Played without the sounds, as when the folder is missing; those listed before stay.
    }
    requireNeededAssets();
    // Loaded, but with no room left to play: the GL driver would fail at the first mipmaps.
    if (memoryShort(playingRoomBytes))
        throw StartupError("ran out of memory: the game loaded its files but has no room left to "
                           "play; close other programs or give the game more memory");
}
