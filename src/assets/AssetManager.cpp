#include "AssetManager.hpp"

#include "AudioDevice.hpp"
#include "FileCheck.hpp"
#include "FontCheck.hpp"
#include "MemoryCheck.hpp"
#include "PictureCheck.hpp"
#include "PictureFile.hpp"
#include "ResourceNames.hpp"
#include "SfmlMessages.hpp"
#include "SoundCheck.hpp"

#include <new>
#include <set>

namespace fs = std::filesystem;

std::map<std::string, sf::Texture> AssetManager::textures;
std::map<std::string, sf::Font> AssetManager::fonts;
std::map<std::string, sf::SoundBuffer> AssetManager::sounds;

namespace {

// Where each kind was last filled from, so a missing key can say where we looked.
fs::path textureFolder = resources::picturesFolder;
fs::path fontFolder = resources::fontsFolder;
fs::path soundFolder = resources::soundsFolder;

// Loaded plain: how a picture is filtered depends on how it is drawn, which is the shell's to
// know. A picture SFML's decoder would be stuck on, or that claims more pixels than fit, is never
// handed to it (see pictureFileSafe). Read as a viewer shows it (loadPicture): a WebP too, and a
// JPEG or PNG upright.
bool loadTexture(sf::Texture& texture, const std::string& file) {
    return pictureFileSafe(file) && loadPictureTexture(texture, file);
}
// A font whose glyphs would outgrow SFML's glyph page, or that cannot be scaled, is not handed to
// it either (see fontProblem).
bool loadFont(sf::Font& font, const std::string& file) {
    return resourceFileOpenable(file) && fontProblem(file).empty() && font.loadFromFile(file);
}
// A sound SFML would divide by zero on, or that OpenAL cannot play, is never handed to it (see
// soundFilePlayable). And SFML sizes a sound's buffer from the sample count in its header before
// it reads a sample, so a small broken file claiming hours of sound would take gigabytes; a sound
// effect longer than maxSoundSamples is not one. Such files, and files larger than
// maxResourceFileBytes, are left empty.
bool loadSound(sf::SoundBuffer& sound, const std::string& file) {
    return resourceFileOpenable(file) && soundFilePlayable(file, maxSoundSamples) &&
           loadSoundAsDecoded(sound, file, maxSoundSamples);
}

// A file's loaded content goes into the entry's own object, which stays at the address sprites
// and texts keep. A texture is swapped in: a copy would drop its mipmaps and cost a copy on the
// GPU. What users set through the reference stays with the entry, as a load into the same object
// keeps it: the ground and the backdrop repeat theirs, the shell smooths what it scales. A font
// copy shares the loaded FreeType face (SFML counts its users); a sound copy takes the samples
// (and would detach sounds playing the old ones, but none plays while filling).
void keepLoaded(sf::Texture& entry, sf::Texture& loaded) {
    const bool repeated = entry.isRepeated(), smooth = entry.isSmooth();
    entry.swap(loaded);
    entry.setRepeated(repeated);
    entry.setSmooth(smooth);
}
template <typename Asset> void keepLoaded(Asset& entry, const Asset& loaded) {
    entry = loaded;
}

// The files whose load failed for want of memory, and how much is asked for to tell: as much as
// the largest picture takes decoded.
std::set<std::string> filesShortOfMemory;
constexpr std::size_t probedBytes = 64u << 20;

// Every entry gets a key; only a regular file is opened (see regularFile). A file is loaded aside,
// so one that fails (a stray quicksand.woff beside a good quicksand.ttf) leaves what an earlier
// file of its key put there.
template <typename Asset, typename Load>
void addEntry(std::map<std::string, Asset>& map, const fs::path& entry, Load load) {
    Asset& asset = map[filenameNoExtension(entry)];
    if (!regularFile(entry.string()))
        return;
    Asset loaded;
    bool ok = false, shortOfMemory = false;
    {
        // SFML's own lines about a file it refuses are not shown: the start-up check names a
        // needed file that gave nothing, with the reason.
        SfmlMessagesKept messages;
        try {
            ok = load(loaded, entry.string());
        } catch (const std::bad_alloc&) {
            shortOfMemory = true;
        }
        // SFML's decoder says "Out of memory" once, and then a stale reason of another format.
        if (!ok && (shortOfMemory || messages.text().find("ut of memory") != std::string::npos ||
                    memoryShort(probedBytes)))
            filesShortOfMemory.insert(entry.string());
    }
    if (ok)
        keepLoaded(asset, loaded);
}

template <typename Asset, typename Load>
void fill(std::map<std::string, Asset>& map, fs::path& folder, const fs::path& path, Load load) {
    folder = path;
    if (!fs::is_directory(fs::status(path))) {
        addEntry(map, path, load);
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
        addEntry(map, entry.path(), load);
}

template <typename Asset>
Asset& find(std::map<std::string, Asset>& map, const std::string& key, const char* kind,
            const fs::path& folder) {
    auto found = map.find(key);
    if (found == map.end())
        throw MissingAssetError("missing " + std::string(kind) + " \"" + key +
                                "\": no file named " + key + ".* was found in " +
                                folder.generic_string());
    return found->second;
}

} // namespace

void AssetManager::addTextures(fs::path path) {
    fill(textures, textureFolder, path, loadTexture);
}
void AssetManager::addFonts(fs::path path) {
    fill(fonts, fontFolder, path, loadFont);
}
void AssetManager::addSounds(fs::path path) {
    // Without an audio device no sound can play, and SFML would try to open one again for every
    // file it read, printing its failure each time: the keys are made, their sounds left empty.
    if (openAudioDevice())
        fill(sounds, soundFolder, path, loadSound);
    else
        fill(sounds, soundFolder, path, [](sf::SoundBuffer&, const std::string&) { return false; });
}

sf::Texture& AssetManager::getTexture(std::string key) {
    return find(textures, key, "texture", textureFolder);
}
sf::Font& AssetManager::getFonts(std::string key) {
    return find(fonts, key, "font", fontFolder);
}
sf::SoundBuffer& AssetManager::getSounds(std::string key) {
    return find(sounds, key, "sound", soundFolder);
}

bool loadRanOutOfMemory(const std::filesystem::path& file) {
    return filesShortOfMemory.count(file.string()) > 0;
}

std::string filenameNoExtension(fs::path path) {
    return path.filename().stem().string();
}
