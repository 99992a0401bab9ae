#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

// A lookup of a key the resource folders should have held but did not.
class MissingAssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The process-wide store of every picture, font and sound, filled once at start.
// Assets live in map nodes, so sprites and texts may keep their addresses for the whole run.
class AssetManager {
  public:
    AssetManager() = delete;

    static std::map<std::string, sf::Texture> textures;
    static std::map<std::string, sf::Font> fonts;
    static std::map<std::string, sf::SoundBuffer> sounds;

    static void addTextures(std::filesystem::path path);
    static void addFonts(std::filesystem::path path);
    static void addSounds(std::filesystem::path path);

    // These never hand out an empty reference: a key that is not there throws MissingAssetError.
    static sf::Texture& getTexture(std::string key);
    static sf::Font& getFonts(std::string key);
    static sf::SoundBuffer& getSounds(std::string key);
};

std::string filenameNoExtension(std::filesystem::path path);

// Whether the catalogue's load of `file`, named as it was filled, failed for want of memory
// rather than for what the file holds.
bool loadRanOutOfMemory(const std::filesystem::path& file);

// The longest sound the catalogue loads: ten minutes of 48 kHz stereo, in samples.
constexpr sf::Uint64 maxSoundSamples = 48000ull * 2 * 600;
