#pragma once

#include <SFML/System/InputStream.hpp>

#include <cstdio>
#include <string>

// A file read as an sf::InputStream that reads as ended once the file has changed since it was
// opened (its size or its modification time): a decoder streaming it never meets bytes of two
// files. libmpg123 printed seven lines of its own over an MP3 overwritten while it played.
class WatchedFile : public sf::InputStream {
  public:
    WatchedFile() = default;
    ~WatchedFile() override;
    WatchedFile(const WatchedFile&) = delete;
    WatchedFile& operator=(const WatchedFile&) = delete;

    bool open(const std::string& path);
    sf::Int64 read(void* data, sf::Int64 size) override;
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override;
    sf::Int64 getSize() override;

    // What identifies a file's contents cheaply: its size, modification time and inode.
    struct Stamp {
        long long size = -1, seconds = 0, nanoseconds = 0, inode = 0;
        bool operator==(const Stamp& other) const;
        bool operator!=(const Stamp& other) const { return !(*this == other); }
    };
    // The stamp of the file at `path` now (size -1 where there is none), and of the open one.
    static Stamp stampOf(const std::string& path);
    Stamp stampAtOpen() const { return opened; }

  private:
    Stamp stampNow() const;

    std::FILE* file = nullptr;
    Stamp opened;
    bool seenChanged = false;
};
