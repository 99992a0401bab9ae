/*
 * Judges a path by what the file system says of its type and size, without reading the file.
 */
#include "FileCheck.hpp"

#include <filesystem>

namespace fs = std::filesystem;

bool fileOpenable(const std::string& file) {
    std::error_code error;
    const fs::file_type type = fs::status(file, error).type();
    return type == fs::file_type::regular || type == fs::file_type::not_found;
}

bool resourceFileOpenable(const std::string& file) {
    if (!fileOpenable(file))
        return false;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    // On an error the size is the largest uintmax_t, so the limit alone would refuse a missing
    // file.
    return error || size <= maxResourceFileBytes; // a missing file is SFML's to refuse
}
