// libFuzzer target over the loaders the catalogue and the shell use, fed from memory. The first
// byte picks the kind (T texture, F font, S sound, M music); the rest is the file. Each path does
// what the game does with such a file: a texture is smoothed and mipmapped, a font draws the
// status line's characters, a sound buffer is filled, the music is opened for streaming.
#include "AssetManager.hpp"
#include "Audio.hpp"
#include "PictureCheck.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstddef>
#include <cstdint>

namespace {
void texture(const void* data, std::size_t size) {
    sf::Texture texture; // the catalogue's guard first, as for a file
    if (!pictureDataSafe(data, size) || !texture.loadFromMemory(data, size, sf::IntRect()))
        return;
    texture.setSmooth(true);
    texture.generateMipmap();
}

void font(const void* data, std::size_t size) {
    sf::Font font; // reads the buffer while it is used, and it is only used here
    if (!font.loadFromMemory(data, size))
        return;
    for (const char* c = "Sand: 0.5%\nBag health: 100%\nTime: 42 You reached the finish"; *c; ++c) {
        font.getGlyph(static_cast<unsigned char>(*c), 30, false);
        font.getGlyph(static_cast<unsigned char>(*c), 34, false, 2.f);
    }
    font.getKerning('T', 'o', 30);
    font.getLineSpacing(30);
}

void sound(const void* data, std::size_t size) {
    // The catalogue's own guard first: a WAV SFML would divide by zero on, a shape OpenAL cannot
    // play and a header claiming more than maxSoundSamples are refused.
    if (!soundDataPlayable(data, size, maxSoundSamples))
        return;
    sf::SoundBuffer buffer;
    buffer.loadFromMemory(data, size);
}

void music(const void* data, std::size_t size) {
    // The shell's guard, with no bound on the length: the music is streamed. Opening sizes the
    // stream's buffer from the header.
    if (!soundDataPlayable(data, size))
        return;
    sf::Music music;
    music.openFromMemory(data, size);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const void* file = data + 1;
    const std::size_t fileSize = size - 1;
    switch (data[0]) {
    case 'T':
        texture(file, fileSize);
        break;
    case 'F':
        font(file, fileSize);
        break;
    case 'S':
        sound(file, fileSize);
        break;
    case 'M':
        music(file, fileSize);
        break;
    default:
        break;
    }
    return 0;
}
