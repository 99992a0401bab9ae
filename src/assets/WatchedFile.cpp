/*
 * Reads a file through stdio and notices when it is rewritten underneath. Opening records a stamp
 * of the descriptor, and a read hands out bytes only if a fresh stamp still equals it. The first
 * mismatch sets a flag that ends reading until the next open; seeking, telling and the size ignore
 * that flag.
 */
#include "WatchedFile.hpp"

#include <sys/stat.h>

#ifdef _WIN32
#define fileNumber _fileno
// The 64-bit calls, because long, which fseek and ftell use, is 32 bits on Windows.
#define seekTo _fseeki64
#define tellAt _ftelli64
#else
#define fileNumber fileno
#define seekTo fseeko
#define tellAt ftello
#endif

namespace {
#ifdef _WIN32
using FileStat = struct _stat64;
int statPath(const char* path, FileStat* out) {
    return _stat64(path, out);
}
int statFile(int fd, FileStat* out) {
    return _fstat64(fd, out);
}
WatchedFile::Stamp stampFrom(const FileStat& info) {
    return {static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtime), 0, 0};
}
#else
using FileStat = struct stat;
int statPath(const char* path, FileStat* out) {
    return stat(path, out);
}
int statFile(int fd, FileStat* out) {
    return fstat(fd, out);
}
WatchedFile::Stamp stampFrom(const FileStat& info) {
    // The inode tells apart two files of equal size and time, as when another is moved onto the
    // path.
    return {static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
            static_cast<long long>(info.st_mtim.tv_nsec), static_cast<long long>(info.st_ino)};
}
#endif
} // namespace

bool WatchedFile::Stamp::operator==(const Stamp& other) const {
    return size == other.size && seconds == other.seconds && nanoseconds == other.nanoseconds &&
           inode == other.inode;
}

WatchedFile::~WatchedFile() {
    if (file)
        std::fclose(file);
}

bool WatchedFile::open(const std::string& path) {
    if (file)
        std::fclose(file);
    seenChanged = false;
    file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    opened = stampNow();
    // A failed stat leaves size at -1 and is refused; an empty file has size 0 and opens.
    return opened.size >= 0;
}

WatchedFile::Stamp WatchedFile::stampNow() const {
    FileStat info{};
    // Asks the descriptor, not the path. A failure gives size -1, which differs from the stamp at
    // opening and so counts as a change.
    return file && statFile(fileNumber(file), &info) == 0 ? stampFrom(info) : Stamp{};
}

WatchedFile::Stamp WatchedFile::stampOf(const std::string& path) {
    FileStat info{};
    return statPath(path.c_str(), &info) == 0 ? stampFrom(info) : Stamp{};
}

sf::Int64 WatchedFile::read(void* data, sf::Int64 size) {
    // A changed file gives 0, the end of the stream, not the error -1. A negative size would turn
    // huge as size_t.
    if (!file || seenChanged || size < 0)
        return seenChanged ? 0 : -1;
    const std::size_t got = std::fread(data, 1, static_cast<std::size_t>(size), file);
    // Looked at after the read: a write changes the time before its bytes, so bytes of a new
    // file read here show in the stamp.
    if (stampNow() != opened) {
        seenChanged = true;
        return 0;
    }
    return static_cast<sf::Int64>(got);
}

sf::Int64 WatchedFile::seek(sf::Int64 position) {
    if (!file || seekTo(file, position, SEEK_SET) != 0)
        return -1;
    return position;
}

sf::Int64 WatchedFile::tell() {
    return file ? tellAt(file) : -1;
}

sf::Int64 WatchedFile::getSize() {
    return file ? opened.size : -1;
}
