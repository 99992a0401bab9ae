// libFuzzer target over the game's own loaders. The first byte picks the kind (T texture, F font,
// S sound, M music); the rest is the file, written where the loaders read it from. Each path runs
// the code the game runs on such a file: the catalogue's fill with all its checks (a texture is
// then smoothed and mipmapped, a sound buffer filled), a font then draws the status line's
// characters, and the music is opened for streaming behind the shell's check.
#include "AssetManager.hpp"
#include "PictureFiltering.hpp"
#include "SoundCheck.hpp"

#include <SFML/Audio/Music.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// One folder for the run, on whatever TMPDIR is (a RAM disk is fastest).
const fs::path& folder() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "fuzz-resources-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

fs::path written(const char* name, const void* data, std::size_t size) {
    const fs::path file = folder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

void drawStatusCharacters(const sf::Font& font) {
    for (const char* c = "Sand: 0.5%\nBag health: 100%\nTime: 42 You reached the finish"; *c; ++c) {
        font.getGlyph(static_cast<unsigned char>(*c), 30, false);
        font.getGlyph(static_cast<unsigned char>(*c), 34, false, 2.f);
    }
    font.getKerning('T', 'o', 30);
    font.getLineSpacing(30);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const void* file = data + 1;
    const std::size_t fileSize = size - 1;
    switch (data[0]) {
    case 'T':
        AssetManager::addTextures(written("input.png", file, fileSize));
        setFiltered(AssetManager::getTexture("input"), true); // as the shell does for the hero
        break;
    case 'F':
        // A new entry each time: a font that fails keeps what the last one loaded.
        AssetManager::fonts.clear();
        AssetManager::addFonts(written("input.ttf", file, fileSize));
        drawStatusCharacters(AssetManager::getFonts("input"));
        break;
    case 'S':
        AssetManager::addSounds(written("input.wav", file, fileSize));
        break;
    case 'M': {
        sf::Music music;
        openMusicChecked(music, written("level1.wav", file, fileSize).string());
        break;
    }
    default:
        break;
    }
    return 0;
}
