#include "Terminal.hpp"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

// A program of the desktop has no standard streams unless its starter gave it some: each one
// missing gets NUL, so that a file the game opens cannot take its number.
void reopenClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) >= 0)
            continue;
        const int null = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (null >= 0 && null != fd) {
            _dup2(null, fd);
            _close(null);
        }
    }
}
#else
#include <fcntl.h>
#include <unistd.h>

void reopenClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is this one, since the ones below it are open by now.
        const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}
#endif

namespace {
std::string hexEscape(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    return text;
}

// The length of the well-formed UTF-8 sequence at `at` (shortest form, no surrogates, at most
// U+10FFFF), or 0.
std::size_t utf8Length(const std::string& text, std::size_t at, unsigned& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned first = byte(at);
    std::size_t length = first < 0x80         ? 1
                         : (first >> 5) == 6  ? 2
                         : (first >> 4) == 14 ? 3
                         : (first >> 3) == 30 ? 4
                                              : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    codePoint = length == 1 ? first : first & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (byte(at + i) & 0x3f);
    }
    static const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10ffff ||
        (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return 0;
    return length;
}
} // namespace

std::string shownOnTerminal(const std::string& text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        unsigned codePoint = 0;
        const std::size_t length = utf8Length(text, at, codePoint);
        const auto byte = static_cast<unsigned char>(text[at]);
        if (length == 0) {
            shown += hexEscape(byte); // not UTF-8: one byte at a time
            ++at;
            continue;
        }
        if (codePoint == '\\')
            shown += "\\\\";
        else if (codePoint == '\n')
            shown += "\\n";
        else if (codePoint == '\t')
            shown += "\\t";
        else if (codePoint == '\r')
            shown += "\\r";
        else if (codePoint == 0x1b)
            shown += "\\e";
        else if (codePoint < 0x20 || codePoint == 0x7f)
            shown += hexEscape(byte);
        else if (codePoint >= 0x80 && codePoint < 0xa0) // C1 controls: U+009B is a CSI too
            for (std::size_t i = 0; i < length; ++i)
                shown += hexEscape(static_cast<unsigned char>(text[at + i]));
        else
            shown.append(text, at, length);
        at += length;
    }
    return shown;
}
