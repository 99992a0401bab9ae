#include "PictureCheck.hpp"

#include "FileCheck.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <vector>

namespace {
std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The most bytes the filtered rows of this header can take, with room for interlacing.
std::uint64_t rawLimit(const unsigned char* header) {
    const std::uint64_t width = bigEndian32(header), height = bigEndian32(header + 4);
    const unsigned depth = header[8], colour = header[9];
    const unsigned channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    const std::uint64_t row = (width * channels * depth + 7) / 8 + 1;
    return 2 * row * height + 4096;
}

// Inflates the IDAT chunks into a scratch buffer, counting, and stops at the limit.
class Stream {
  public:
    Stream() { ok = inflateInit(&z) == Z_OK; }
    ~Stream() { inflateEnd(&z); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    void feed(const unsigned char* data, std::size_t size, std::uint64_t limit) {
        z.next_in = const_cast<unsigned char*>(data);
        z.avail_in = static_cast<uInt>(size);
        while (ok && !ended && z.avail_in > 0) {
            z.next_out = scratch;
            z.avail_out = sizeof scratch;
            const int result = inflate(&z, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                ended = true;
            else if (result != Z_OK)
                ok = false;
            if (z.total_out > limit)
                ok = false;
        }
    }
    bool complete() const { return ok && ended; }

  private:
    z_stream z{};
    unsigned char scratch[1 << 16];
    bool ok = false;
    bool ended = false;
};

// Whether the PNG in `bytes` holds one complete pixel stream of a sane length; true for what is
// not a PNG.
bool pngStreamComplete(const unsigned char* bytes, std::size_t size) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof signature || std::memcmp(bytes, signature, sizeof signature) != 0)
        return true;
    Stream stream;
    std::uint64_t limit = 0;
    std::size_t offset = sizeof signature;
    while (offset + 12 <= size) {
        const std::uint32_t length = bigEndian32(bytes + offset);
        const unsigned char* type = bytes + offset + 4;
        const unsigned char* body = bytes + offset + 8;
        if (length > size - offset - 12)
            return false; // a chunk running past the end
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13)
            limit = rawLimit(body);
        else if (std::memcmp(type, "IDAT", 4) == 0)
            stream.feed(body, length, limit);
        else if (std::memcmp(type, "IEND", 4) == 0)
            break;
        offset += 12 + std::size_t(length);
    }
    return stream.complete();
}
} // namespace

bool pictureSizeFits(std::uint64_t width, std::uint64_t height, unsigned maxSide) {
    return width <= maxSide && height <= maxSide && width * height <= maxPicturePixels;
}

bool pictureDataSafe(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    int width = 0, height = 0, channels = 0;
    if (size == 0 || size > INT_MAX ||
        !stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels))
        return false; // what stb cannot even size, SFML cannot decode
    return pictureSizeFits(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                           sf::Texture::getMaximumSize()) &&
           pngStreamComplete(bytes, size);
}

bool pictureFileSafe(const std::string& file) {
    if (!resourceFileOpenable(file))
        return false;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return true; // missing: SFML refuses it with a line of its own
    const std::streamoff end = in.tellg();
    if (end < 0)
        return false;
    // Never more than the bound, even if the file has grown since its size was asked.
    std::vector<char> bytes(static_cast<std::size_t>(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(end), maxResourceFileBytes)));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return pictureDataSafe(bytes.data(), bytes.size());
}
