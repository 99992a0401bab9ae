// libFuzzer target over the game's own loaders. The first byte picks the kind (T texture, F font,
// S sound, M music); the rest is the file, written where the loaders read it from. Each path runs
// the code the game runs on such a file: the catalogue's fill with all its checks (a texture is
// then smoothed and mipmapped, a sound buffer filled), a font then lays out and draws every text
// the game shows, as the game does, and the music is opened for streaming behind the shell's check.
#include "AssetManager.hpp"
#include "Effects.hpp"
#include "KeysHint.hpp"
#include "Mute.hpp"
#include "Pause.hpp"
#include "PictureFiltering.hpp"
#include "SceneScale.hpp"
#include "SoundCheck.hpp"
#include "SoundCues.hpp"
#include "StatusLine.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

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

// Every text the game shows, made by the units that show it (their sizes, outlines and
// strings) and drawn. sf::Text asks the font only for what it lays out: whitespace, a line's
// end among it, takes no glyph.
void drawGameTexts(const sf::Font& font) {
    static sf::RenderTexture scene;
    static const bool made = scene.create(sceneSize, sceneSize);
    if (!made)
        std::abort();
    scene.clear();

    StatusLine status;
    status.setFont(font);
    for (const auto& [sand, leakage, seconds] :
         {std::tuple{1, 0.0, 0}, std::tuple{3000, 0.37, 42}, std::tuple{0, 1.0, 1234}}) {
        status.update(sand, leakage, sf::seconds(static_cast<float>(seconds)));
        scene.draw(status.getText());
    }

    KeysHint hint;
    hint.setFont(font);
    for (const bool pad : {false, true}) {
        hint.showPad(pad);
        hint.draw(scene, sf::Time::Zero);
    }

    Mute mute;
    mute.setFont(font);
    scene.draw(mute.getNote());

    sf::Music music;
    SoundCues cues(music, false);
    Pause pause(music, cues);
    pause.setFont(font);
    pause.pause(sf::Time::Zero);
    pause.draw(scene);

    Effects effects;
    effects.setFont(font);
    effects.getEmptyBagBanner().draw(scene, sf::Vector2f(sceneSize / 2.f, 300.f));

    Banner finish;
    finish.setFont(font);
    finish.setString(finishString(sf::seconds(61.f)));
    finish.draw(scene, sf::Vector2f(sceneSize / 2.f, 300.f));
    scene.display();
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
        drawGameTexts(AssetManager::getFonts("input"));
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
