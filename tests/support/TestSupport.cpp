/*
 * Makes the surroundings tests run in: temporary folders, a changed working directory, plain
 * pictures and links on disk, and images read back from the renderer. The two scope classes undo
 * their work in their destructors, without throwing. writePicture is the base for both ways of
 * supplying art: addPicture passes its file on to the AssetManager, while makeResourceFolder only
 * leaves files for a Game to load.
 */
#include "TestSupport.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include "AssetManager.hpp"
#include "ResourceNames.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate =
            fs::temp_directory_path() / ("trudgemoor-test-" + std::to_string(seed()));
        // False means the folder was there already, so another name is tried and a folder made by
        // someone else is never taken over, nor removed later.
        if (fs::create_directory(candidate)) {
            dir = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

namespace {
// MinGW's remove_all never returns from a folder that holds a file still open, as Windows keeps
// a font the process-wide catalogue holds: there, what can go goes, and the rest stays behind
// in the temporary folder (tools/windows/run-tests.sh clears it).
void removeWhatCanGo(const fs::path& dir) {
    std::error_code error;
    // Listed in full before anything is deleted, as it is unspecified whether an open directory
    // iterator notices entries removed meanwhile.
    std::vector<fs::path> entries;
    for (fs::directory_iterator entry(dir, error), end; !error && entry != end;
         entry.increment(error))
        entries.push_back(entry->path());
    for (const fs::path& entry : entries) {
        // symlink_status does not follow links, so a link to a folder is removed itself and the
        // folder behind it is left alone.
        if (fs::is_directory(fs::symlink_status(entry, error)))
            removeWhatCanGo(entry);
        fs::remove(entry, error);
    }
    fs::remove(dir, error);
}
} // namespace

TempDir::~TempDir() {
#ifdef _WIN32
    removeWhatCanGo(dir);
#else
    // The overload with an error code is needed: an exception leaving a destructor would end the
    // whole test program.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
#endif
}

// The working directory belongs to the whole process, so scopes must nest. Declare a TempDir used
// as `dir` before this object: the old directory is then restored before the folder is removed.
WorkingDirectory::WorkingDirectory(const fs::path& dir) : previous(fs::current_path()) {
    fs::current_path(dir);
}

WorkingDirectory::~WorkingDirectory() {
    std::error_code ignored;
    fs::current_path(previous, ignored);
}

void writePicture(const fs::path& file, unsigned width, unsigned height, sf::Color color) {
    fs::create_directories(file.parent_path());
    sf::Image image;
    image.create(width, height, color);
    if (!image.saveToFile(file.string()))
        throw std::runtime_error("cannot write " + file.string());
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text; // as written on Windows too, without a CR
}

bool makeFifo(const fs::path& file) {
#ifdef _WIN32
    std::cout << "[ SKIPPED  ] " << file.filename().string() << ": Windows has no FIFOs\n";
    return false;
#else
    return ::mkfifo(file.c_str(), 0600) == 0;
#endif
}

bool makeSymlink(const fs::path& target, const fs::path& link) {
#ifdef _WIN32
    std::cout << "[ SKIPPED  ] " << link.filename().string() << ": no symbolic links on Windows\n";
    (void)target;
    return false;
#else
    fs::create_symlink(target, link);
    return true;
#endif
}

// Give `target` as an absolute path: a relative one is resolved from the link's folder for a
// symbolic link, but from the working directory for a copy. A copy also needs the target to exist.
void linkOrCopy(const fs::path& target, const fs::path& link) {
#ifdef _WIN32
    fs::copy_file(target, link);
#else
    fs::create_symlink(target, link);
#endif
}

void addPicture(const std::string& key, unsigned width, unsigned height, sf::Color color) {
    TempDir dir;
    writePicture(dir / (key + ".png"), width, height, color);
    AssetManager::addTextures(dir / (key + ".png"));
}

// These sizes repeat the defaults of PictureSizes, so a change to one belongs in the other.
void addWorldPictures() {
    addPicture(pictures::groundTile, 192, 192, sf::Color::Green);
    addPicture(pictures::background, 1024, 800, sf::Color::Cyan);
    for (const char* key : {pictures::hero, pictures::heroJumping, pictures::heroAttacking})
        addPicture(key, 520, 960, sf::Color::Blue);
    for (int stage = 0; stage < pictures::bagStages; ++stage)
        addPicture(pictures::bag(stage), 240, 240, sf::Color::Yellow);
    addPicture(pictures::monster, 200, 200, sf::Color::Red);
    addPicture(pictures::finish, 240, 550, sf::Color::Magenta);
}

void makeResourceFolder(const fs::path& dir, const PictureSizes& sizes) {
    const fs::path textures = dir / resources::picturesFolder;
    auto write = [&](const std::string& key, sf::Vector2u size, sf::Color color) {
        writePicture(textures / (key + ".png"), size.x, size.y, color);
    };
    write(pictures::groundTile, sizes.ground, colours::ground);
    write(pictures::background, sizes.background, colours::background);
    for (const char* key : {pictures::hero, pictures::heroJumping, pictures::heroAttacking})
        write(key, sizes.hero, colours::hero);
    for (int stage = 0; stage < pictures::bagStages; ++stage)
        write(pictures::bag(stage), sizes.bag, colours::bag);
    write(pictures::monster, sizes.monster, colours::monster);
    write(pictures::finish, sizes.finish, colours::finish);
    // Has to come before linkOrCopy, which does not make missing parent folders.
    fs::create_directories(dir / resources::fontsFolder);
    linkOrCopy("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
               dir / resources::fontsFolder / (std::string(statusFontKey) + ".ttf"));
}

fs::path projectRoot() {
    return TRUDGEMOOR_SOURCE_DIR;
}

int minifyingFilter(const sf::Texture& texture) {
    const sf::Context context; // textures are shared by every context SFML makes
    // glGetTexParameteriv reports on whichever texture is bound, hence the bind before it; the
    // unbind afterwards leaves none selected.
    sf::Texture::bind(&texture);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    sf::Texture::bind(nullptr);
    return filter;
}

sf::Image rendered(const std::function<void(sf::RenderTarget&)>& draw, unsigned size,
                   sf::Color background) {
    sf::RenderTexture target;
    target.create(size, size);
    target.clear(background);
    draw(target);
    // Finishes the drawing into the texture; read before this, the picture could be incomplete.
    // The image returned is a copy, so it outlives the target.
    target.display();
    return target.getTexture().copyToImage();
}
