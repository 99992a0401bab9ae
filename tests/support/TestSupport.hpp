#pragma once

#include "Entity.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>
#include <functional>
#include <string>

#ifdef _WIN32
#include <cstdlib>
// MinGW's C library has neither; Windows' own call does both, for the C library and the process.
inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name))
        return 0;
    return _putenv_s(name, value);
}
inline int unsetenv(const char* name) {
    return _putenv_s(name, "");
}
#endif

// A folder of its own for one test, removed at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return dir; }
    std::filesystem::path operator/(const std::string& name) const { return dir / name; }

  private:
    std::filesystem::path dir;
};

// Changes the working directory for one scope.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::filesystem::path& dir);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  private:
    std::filesystem::path previous;
};

// What `draw` puts on an off-screen target of that size, cleared to `background` first.
sf::Image rendered(const std::function<void(sf::RenderTarget&)>& draw, unsigned size = 800,
                   sf::Color background = sf::Color::Black);

// Writes a plain-coloured PNG of the given size.
void writePicture(const std::filesystem::path& file, unsigned width, unsigned height,
                  sf::Color color = sf::Color::White);
void writeText(const std::filesystem::path& file, const std::string& text);

// A FIFO at `file`, or false if none could be made. Windows has none: there it makes nothing and
// says that the cases on it are skipped.
bool makeFifo(const std::filesystem::path& file);
// The same for a symbolic link `link` to `target`: MinGW's library makes none.
bool makeSymlink(const std::filesystem::path& target, const std::filesystem::path& link);
// A link to `target`, or a copy of it where links cannot be made (Windows).
void linkOrCopy(const std::filesystem::path& target, const std::filesystem::path& link);

// Loads a plain picture of that size into the catalogue under `key`.
void addPicture(const std::string& key, unsigned width, unsigned height,
                sf::Color color = sf::Color::White);

// Every picture the world needs, plain and small, with the sizes the real art has.
void addWorldPictures();

std::filesystem::path projectRoot();

// A res/ folder under `dir` the Game can start from: the world's pictures, plain and small with
// the sizes given, and Debian's Quicksand as the font.
struct PictureSizes {
    sf::Vector2u ground{192, 192}, background{1024, 800}, hero{520, 960}, bag{240, 240},
        monster{200, 200}, finish{240, 550};
};
void makeResourceFolder(const std::filesystem::path& dir, const PictureSizes& sizes = {});

// Colours of the pictures makeResourceFolder writes, to tell the layers apart.
namespace colours {
const sf::Color ground(0, 200, 0), background(0, 200, 255), hero(0, 0, 255), bag(255, 255, 0),
    monster(255, 0, 0), finish(255, 0, 255);
}

// How the renderer samples `texture` when it is drawn smaller than its size: GL_NEAREST or
// GL_LINEAR for a plain or smooth texture without a mipmap, GL_*_MIPMAP_* with one.
int minifyingFilter(const sf::Texture& texture);

// An entity whose type name and world x a test sets.
class TestEntity : public Entity {
  public:
    explicit TestEntity(std::string type, int worldX = 0) : type(std::move(type)) { x = worldX; }
    std::string entityType() const override { return type; }
    void tick(EntityList) override { ++ticks; }
    void setX(int worldX) { x = worldX; }
    sf::Sprite& spriteRef() { return sprite; }
    int ticks = 0;

  private:
    std::string type;
};
