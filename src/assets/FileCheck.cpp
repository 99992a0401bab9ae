/*
 * Sorts paths by file type, links followed, and by size, without opening them.
 */
#include "FileCheck.hpp"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
fs::file_type typeOf(const std::string& file) {
    std::error_code error;
    // A status that cannot be read yields a type that is neither regular nor not_found, so the
    // checks built on this refuse the file.
    return fs::status(file, error).type();
}
} // namespace

bool regularFile(const std::string& file) {
    return typeOf(file) == fs::file_type::regular;
}

bool fileOpenable(const std::string& file) {
    const fs::file_type type = typeOf(file);
    return type == fs::file_type::regular || type == fs::file_type::not_found;
}

bool resourceFileOpenable(const std::string& file) {
    if (!fileOpenable(file))
        return false;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error || size <= maxResourceFileBytes; // a missing file is SFML's to refuse
}
