#pragma once

#include "Entity.hpp"

#include <SFML/Graphics/Color.hpp>

#include <filesystem>
#include <string>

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

// Writes a plain-coloured PNG of the given size.
void writePicture(const std::filesystem::path& file, unsigned width, unsigned height,
                  sf::Color color = sf::Color::White);
void writeText(const std::filesystem::path& file, const std::string& text);

// Loads a plain picture of that size into the catalogue under `key`.
void addPicture(const std::string& key, unsigned width, unsigned height,
                sf::Color color = sf::Color::White);

// Every picture the world needs, plain and small, with the sizes the real art has.
void addWorldPictures();

std::filesystem::path projectRoot();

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
