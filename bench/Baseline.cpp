// The bare library: what the game's frames cost without the game. It loads the same files the
// game loads at start (every picture, font and sound, the music playing, the window's icon),
// opens the same window, and each frame drains the events, clears, draws the seven things the
// game draws (backdrop, monster, finish, hero, bag, ground strip, status line: same textures,
// rectangles, scales and positions as the game's first frame, the same text) and displays. No
// world, no update step. It does not link the game's code.
//
//   trudgemoor_baseline [--frames N]   N frames, then one line of figures
//                       [--uncounted-frames W]  under callgrind: count the frames after the Wth
//                       [--filtering scaled|none|all]  which pictures are smooth:
//                           scaled (default) as the game must have them at the window's scale:
//                           the hero, the bag and the wisp smooth with mipmaps; the backdrop,
//                           ground tile and finish plain at scale 1, smooth enlarged, smooth
//                           with mipmaps reduced; none: no picture; all: every picture smooth
//                           with mipmaps
//                       [--window WxH]  a window of that size, the scene letterboxed in it
//                           as the game shows it: square, centred, scaled to fit
//                       [--paced]  a rest after each frame, to 60 frames a second
//
// Started from a folder holding res/, like the game.

#include "Measure.hpp"
#include "Scene.hpp" // the game's layout, and nothing else of the game's

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

std::map<std::string, sf::Texture> textures;
std::map<std::string, sf::Font> fonts;
std::map<std::string, sf::SoundBuffer> sounds;

template <typename Asset, typename Load>
void loadFolder(std::map<std::string, Asset>& map, const fs::path& folder, Load load) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file())
            load(map[entry.path().stem().string()], entry.path().string());
}

sf::Texture& texture(const std::string& key) {
    auto found = textures.find(key);
    if (found == textures.end())
        throw std::runtime_error("no picture res/textures/" + key + ".*");
    return found->second;
}

// Which pictures get smoothing and mipmaps.
enum class Filtering { scaled, none, all };

Filtering filteringArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--filtering") {
            const std::string mode = argv[i + 1];
            if (mode == "scaled")
                return Filtering::scaled;
            if (mode == "none")
                return Filtering::none;
            if (mode == "all")
                return Filtering::all;
            throw std::runtime_error("--filtering takes scaled, none or all, not " + mode);
        }
    return Filtering::scaled;
}

// Smooth, and with mipmaps, in a window whose shorter side is `side`.
struct Filter {
    bool smooth = false, mipmap = false;
};
Filter filterFor(Filtering filtering, const std::string& key, unsigned side) {
    switch (filtering) {
    case Filtering::none:
        return {};
    case Filtering::all:
        return {true, true};
    case Filtering::scaled:
        break;
    }
    if (key != "background" && key != "ground_tile" && key != "finish")
        return {true, true}; // drawn scaled down at every size
    if (side == scene::side)
        return {};
    return {true, side < scene::side};
}

sf::Sprite sprite(const std::string& key, sf::Vector2f position, float scale = 1.f) {
    sf::Sprite result(texture(key));
    result.setPosition(position);
    result.setScale(scale, scale);
    return result;
}

using Layers = std::array<const sf::Drawable*, 7>;

// One frame. Out of line, and named as in the frame harness: callgrind counts only this
// function, in this thread (tools/callgrind-frames.sh), which leaves out the music's threads.
[[gnu::noinline]] void countedFrame(sf::RenderWindow& window, const Layers& layers) {
    sf::Event event;
    while (window.pollEvent(event))
        if (event.type == sf::Event::Closed)
            window.close();
    window.clear(sf::Color::Black);
    for (const sf::Drawable* thing : layers)
        window.draw(*thing);
    window.display();
}

// The scene's square, centred and scaled to fit a window of that size, black bars beside it.
sf::View letterboxed(bench::WindowSize window) {
    const float scene = static_cast<float>(scene::side);
    sf::View view(sf::FloatRect(0.f, 0.f, scene, scene));
    const float side = static_cast<float>(std::min(window.width, window.height));
    const float width = side / static_cast<float>(window.width);
    const float height = side / static_cast<float>(window.height);
    view.setViewport(sf::FloatRect((1.f - width) / 2.f, (1.f - height) / 2.f, width, height));
    return view;
}

int run(bench::FrameClock& clock, bench::InstructionWindow& counting, int frames,
        Filtering filtering, bench::WindowSize size, bench::Pacer& pacer) {
    const unsigned side = std::min(size.width, size.height);
    loadFolder(textures, "res/textures", [&](sf::Texture& t, const std::string& file) {
        if (!t.loadFromFile(file))
            return;
        const Filter filter = filterFor(filtering, fs::path(file).stem().string(), side);
        t.setSmooth(filter.smooth);
        if (filter.mipmap)
            t.generateMipmap();
    });
    loadFolder(fonts, "res/fonts",
               [](sf::Font& f, const std::string& file) { f.loadFromFile(file); });
    loadFolder(sounds, "res/audio/sounds",
               [](sf::SoundBuffer& s, const std::string& file) { s.loadFromFile(file); });
    sf::Music music;
    music.openFromFile("res/audio/music/level1.wav");
    music.setLoop(true);
    music.play();

    sf::RenderWindow window(sf::VideoMode(size.width, size.height, 32), "Trudgemoor",
                            sf::Style::Default, sf::ContextSettings());
    window.setView(letterboxed(size));
    window.setVerticalSyncEnabled(true);
    sf::Image icon;
    std::error_code noIcon;
    if (fs::is_regular_file("res/icon.png", noIcon) && icon.loadFromFile("res/icon.png"))
        window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());

    const auto fontFound = fonts.find("quicksand");
    if (fontFound == fonts.end())
        throw std::runtime_error("no font res/fonts/quicksand.*");
    sf::Text status("Sand: 100%\nBag health: 100%\nTime: 0", fontFound->second);
    status.setFillColor(sf::Color::Black);
    status.setPosition(10.f, 10.f);

    // The strips repeat their tile; the rectangles and places are the ones the game sets.
    sf::Texture& groundTile = texture("ground_tile");
    sf::Texture& backdrop = texture("background");
    groundTile.setRepeated(true);
    backdrop.setRepeated(true);
    const sf::Vector2u tile = groundTile.getSize();
    const sf::Vector2u back = backdrop.getSize();
    const int tileHeight = static_cast<int>(tile.y);
    sf::Sprite ground(groundTile,
                      sf::IntRect(0, 0, tileHeight + static_cast<int>(scene::side), tileHeight));
    ground.setPosition(0.f, static_cast<float>(scene::groundBottom - tileHeight));
    sf::Sprite background(
        backdrop, sf::IntRect(0, 0, 2 * static_cast<int>(back.x), static_cast<int>(back.y)));
    background.setPosition(0.f, static_cast<float>(scene::backdropTop - tileHeight));
    // Where the world as built stands before its first step: the monster and the finish at their
    // world x, the hero and the bag where they start.
    const sf::Sprite monster = sprite(
        "monster", {static_cast<float>(scene::monsterX), scene::monsterY}, scene::monsterScale);
    const sf::Sprite finish =
        sprite("finish", {static_cast<float>(scene::finishX), scene::finishY});
    const sf::Vector2f heroAt(scene::heroX, scene::heroY);
    const sf::Sprite hero = sprite("wendlock", heroAt, scene::heroScale);
    const sf::Sprite bag =
        sprite("bag_0", heroAt + sf::Vector2f(scene::bagDx, scene::bagDy), scene::heroScale);

    // In the game's order of layers: backdrop, monster, finish, hero, bag, ground, status line.
    const Layers layers{&background, &monster, &finish, &hero, &bag, &ground, &status};
    for (int frame = 0; frame < frames; ++frame) {
        countedFrame(window, layers);
        if (frame == 0)
            clock.firstFrameShown();
        counting.frameShown(frame, frames);
        pacer.frameShown();
    }
    bench::print("baseline", clock.finish(frames));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bench::FrameClock clock; // first, so start-up is timed from main's first line
    try {
        bench::InstructionWindow counting(argc, argv);
        bench::Pacer pacer(bench::flagArgument(argc, argv, "--paced"));
        return run(
            clock, counting, bench::framesArgument(argc, argv, 2000), filteringArgument(argc, argv),
            bench::windowArgument(argc, argv, {scene::windowWidth, scene::windowHeight}), pacer);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trudgemoor_baseline: %s\n", error.what());
        return 1;
    }
}
