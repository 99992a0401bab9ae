/*
 * Rewrites a message word by word, words being split at single spaces, and picks the separator by
 * platform at compile time.
 */
#include "NativePaths.hpp"

std::string withSeparator(const std::string& message, char separator) {
    std::string written = message;
    for (std::size_t start = 0; start < written.size();) {
        std::size_t end = written.find(' ', start);
        if (end == std::string::npos)
            end = written.size();
        const std::string word = written.substr(start, end - start);
        if (word.find("://") == std::string::npos)
            for (std::size_t i = start; i < end; ++i)
                if (written[i] == '/')
                    written[i] = separator;
        // Steps past the space; after the last word this exceeds the size and ends the loop.
        start = end + 1;
    }
    return written;
}

std::string withNativePaths(const std::string& message) {
#ifdef _WIN32
    return withSeparator(message, '\\');
#else
    return message;
#endif
}
