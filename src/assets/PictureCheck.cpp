#include "PictureCheck.hpp"

#include "FileCheck.hpp"
#include "WebpPicture.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <jpeglib.h>

namespace {
const std::string& generalProblem = pictureNotLoadable;
const char* const cutProblem = "cut short or damaged: it holds less than its header declares";
// A PNG whose pixel stream runs on past what its header declares, or whose header cannot be read
// although its first bytes say what kind it is: no list of kinds, which would name its own.
const char* const overlongProblem = "damaged: its pixels run past what its header declares";
const char* const headerProblem = "damaged: its header cannot be read";
const char* const tooManyScansProblem = "a JPEG of more scans than the game decodes";
const std::string otherFormatProblem =
    std::string("a kind of picture the game cannot check; it takes ") + pictureKindsRead;

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The most bytes the filtered rows of this header can take, with room for interlacing: its seven
// passes give each of their rows a filter byte and round each up to a whole byte, which for a
// narrow picture of 1 bit a pixel comes to nearly twice the rows of one pass.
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
                ok = false, over = true;
        }
    }
    bool complete() const { return ok && ended; }
    bool overlong() const { return over; }

  private:
    z_stream z{};
    unsigned char scratch[1 << 16];
    bool ok = false;
    bool ended = false;
    bool over = false;
};

// Whether the PNG in `bytes` holds one complete pixel stream of a sane length: empty when it does
// (or is not a PNG), else why not.
std::string pngStreamProblem(const unsigned char* bytes, std::size_t size) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof signature || std::memcmp(bytes, signature, sizeof signature) != 0)
        return "";
    Stream stream;
    std::uint64_t limit = 0;
    std::size_t offset = sizeof signature;
    while (offset + 12 <= size) {
        const std::uint32_t length = bigEndian32(bytes + offset);
        const unsigned char* type = bytes + offset + 4;
        const unsigned char* body = bytes + offset + 8;
        if (length > size - offset - 12)
            return cutProblem; // a chunk running past the end
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13)
            limit = rawLimit(body);
        else if (std::memcmp(type, "IDAT", 4) == 0)
            stream.feed(body, length, limit);
        else if (std::memcmp(type, "IEND", 4) == 0)
            break;
        offset += 12 + std::size_t(length);
    }
    return stream.complete() ? "" : stream.overlong() ? overlongProblem : cutProblem;
}
} // namespace

namespace {
std::uint32_t littleEndian(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

// libjpeg's errors and warnings, kept quiet: a warning is a damaged or cut stream, which it
// would decode to grey; too many scans stop it.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf stop;
};
void jpegStop(j_common_ptr jpeg) {
    std::longjmp(reinterpret_cast<JpegErrors*>(jpeg->err)->stop, 1);
}
void jpegQuiet(j_common_ptr) {}
void jpegScansBounded(j_common_ptr jpeg) {
    if (jpeg->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(jpeg)->input_scan_number > int(maxJpegScans))
        jpegStop(jpeg);
}

// Decodes the whole JPEG with libjpeg, a row at a time, so that only the check's own row is
// held: refused when libjpeg fails, warns (a stream cut short or damaged) or meets more than
// maxJpegScans scans (the progress monitor is called as each part of a scan is read).
std::string jpegProblem(const unsigned char* bytes, std::size_t size) {
    jpeg_decompress_struct jpeg{};
    JpegErrors errors{};
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegStop;
    errors.manager.output_message = jpegQuiet;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegScansBounded;
    std::vector<JSAMPLE> row;
    // Nothing with a destructor lives between here and a jump back.
    if (setjmp(errors.stop)) {
        const bool scans = jpeg.input_scan_number > int(maxJpegScans);
        jpeg_destroy_decompress(&jpeg);
        return scans ? tooManyScansProblem : cutProblem;
    }
    jpeg_create_decompress(&jpeg);
    jpeg.progress = &progress;
    jpeg_mem_src(&jpeg, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&jpeg, TRUE);
    jpeg_start_decompress(&jpeg);
    row.resize(std::size_t(jpeg.output_width) * jpeg.output_components);
    JSAMPROW rows[1] = {row.data()};
    while (jpeg.output_scanline < jpeg.output_height)
        jpeg_read_scanlines(&jpeg, rows, 1);
    jpeg_finish_decompress(&jpeg);
    const bool whole = errors.manager.num_warnings == 0;
    jpeg_destroy_decompress(&jpeg);
    return whole ? "" : cutProblem;
}

// What a JPEG's frame header says of how it is coded, when that is a way stb, SFML's decoder,
// does not decode: only 8-bit baseline, extended and progressive Huffman-coded frames of 1, 3 or 4
// components. libjpeg decodes arithmetic coding, so its check alone would pass such a file, and
// SFML would then refuse it. Empty when the frame is one stb decodes, or is not found before the
// first scan.
std::string jpegFrameProblem(const unsigned char* bytes, std::size_t size) {
    const char* const notDecoded = ", which the game does not decode";
    for (std::size_t at = 2; at + 4 <= size;) {
        if (bytes[at] != 0xff)
            return "";
        const unsigned marker = bytes[at + 1];
        if (marker == 0xff) { // fill bytes before a marker
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) { // markers without a length
            at += 2;
            continue;
        }
        const std::size_t length = std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (marker == 0xda || marker == 0xd9 || length < 2)
            return "";
        if (frame) {
            if (marker == 0xc3 || marker == 0xc7 || marker == 0xcb || marker == 0xcf)
                return std::string("a lossless JPEG") + notDecoded;
            if (marker >= 0xc9)
                return std::string("an arithmetic-coded JPEG") + notDecoded;
            if (marker == 0xc5 || marker == 0xc6)
                return std::string("a hierarchical JPEG") + notDecoded;
            if (at + 10 > size)
                return "";
            const unsigned precision = bytes[at + 4], components = bytes[at + 9];
            if (precision != 8)
                return "a " + std::to_string(precision) + "-bit JPEG" + notDecoded;
            if (components != 1 && components != 3 && components != 4)
                return "a JPEG of " + std::to_string(components) + " colour components" +
                       notDecoded;
            return "";
        }
        at += 2 + length;
    }
    return "";
}

// An uncompressed BMP holds its rows of 4-byte-padded pixels from the offset its header gives.
bool bmpWhole(const unsigned char* bytes, std::size_t size, std::uint64_t width,
              std::uint64_t height) {
    if (size < 30)
        return false;
    const std::uint64_t offset = littleEndian(bytes + 10, 4);
    const unsigned bits = littleEndian(bytes + 28, 2);
    const unsigned compression = size >= 34 ? littleEndian(bytes + 30, 4) : 0;
    if (compression != 0 && compression != 3) // BI_RGB and BI_BITFIELDS: rows as they are
        return false;
    const std::uint64_t row = (width * bits + 31) / 32 * 4;
    return offset + row * height <= size;
}

// A TGA holds, after its header, ID and colour map, the pixels: as they are, or in run-length
// packets, which are walked (a byte and one pixel, or a byte and up to 128 pixels each).
bool tgaWhole(const unsigned char* bytes, std::size_t size, std::uint64_t width,
              std::uint64_t height) {
    if (size < 18)
        return false;
    const unsigned type = bytes[2];
    const std::uint64_t mapBytes =
        std::uint64_t(littleEndian(bytes + 5, 2)) * ((bytes[7] + 7) / 8) * (bytes[1] ? 1 : 0);
    const std::uint64_t pixelBytes = (bytes[16] + 7) / 8;
    std::uint64_t at = 18 + bytes[0] + mapBytes;
    const std::uint64_t pixels = width * height;
    if (type >= 1 && type <= 3)
        return at + pixels * pixelBytes <= size;
    if (type < 9 || type > 11 || pixelBytes == 0)
        return false;
    for (std::uint64_t done = 0; done < pixels;) {
        if (at >= size)
            return false;
        const std::uint64_t count = (bytes[at] & 0x7f) + 1;
        at += 1 + ((bytes[at] & 0x80) ? pixelBytes : count * pixelBytes);
        done += count;
    }
    return at <= size;
}

// A binary PGM or PPM holds its pixels after its header: at least a byte a sample.
bool pnmWhole(const unsigned char* bytes, std::size_t size, std::uint64_t width,
              std::uint64_t height) {
    const std::uint64_t samples = width * height * (bytes[1] == '6' ? 3 : 1);
    return samples <= size;
}

// By its first bytes, which of the formats SFML decodes the picture is in.
enum class Format { png, jpeg, bmp, tga, pnm, other };
Format formatOf(const unsigned char* bytes, std::size_t size) {
    if (size >= 8 && std::memcmp(bytes, "\x89PNG", 4) == 0)
        return Format::png;
    if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return Format::jpeg;
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return Format::bmp;
    if (size >= 2 && bytes[0] == 'P' && (bytes[1] == '5' || bytes[1] == '6'))
        return Format::pnm;
    if (size >= 4 &&
        (std::memcmp(bytes, "GIF8", 4) == 0 || std::memcmp(bytes, "8BPS", 4) == 0 ||
         std::memcmp(bytes, "#?", 2) == 0 || std::memcmp(bytes, "\x53\x80\xf6\x34", 4) == 0))
        return Format::other; // GIF, PSD, Radiance HDR, Softimage PIC
    return Format::tga;       // which has no signature: stb takes what it can size as one
}

// A WebP is sized from its headers and decoded once whole (an animation's first frame): libwebp
// refuses one cut short.
std::string webpProblem(const unsigned char* bytes, std::size_t size) {
    std::uint64_t width = 0, height = 0;
    if (!webpDeclaredSize(bytes, size, width, height))
        return headerProblem;
    const std::string sized = pictureSizeProblem(width, height, sf::Texture::getMaximumSize());
    if (!sized.empty())
        return sized;
    sf::Image decoded;
    return decodeWebp(bytes, size, decoded) ? "" : cutProblem;
}

std::string dataProblem(const unsigned char* bytes, std::size_t size) {
    if (isWebp(bytes, size))
        return webpProblem(bytes, size);
    const Format format = formatOf(bytes, size);
    if (format == Format::jpeg) {
        const std::string coded = jpegFrameProblem(bytes, size);
        if (!coded.empty())
            return coded;
    }
    int width = 0, height = 0, channels = 0;
    if (size == 0 || size > INT_MAX ||
        !stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels)) {
        // What stb cannot even size, SFML cannot decode; of a kind its first bytes name, the
        // header is damaged.
        const bool named = format == Format::png || format == Format::jpeg || format == Format::bmp;
        return named ? headerProblem : generalProblem;
    }
    // A BMP stored top row first says so by a negative height, which stb hands on as it is.
    const std::uint64_t w = static_cast<std::uint64_t>(std::abs(width)),
                        h = static_cast<std::uint64_t>(std::abs(height));
    const std::string sized = pictureSizeProblem(w, h, sf::Texture::getMaximumSize());
    if (!sized.empty())
        return sized;
    switch (format) {
    case Format::png:
        return pngStreamProblem(bytes, size);
    case Format::jpeg:
        return jpegProblem(bytes, size);
    case Format::bmp:
        return bmpWhole(bytes, size, w, h) ? "" : cutProblem;
    case Format::tga:
        return tgaWhole(bytes, size, w, h) ? "" : cutProblem;
    case Format::pnm:
        return pnmWhole(bytes, size, w, h) ? "" : cutProblem;
    case Format::other:
        break;
    }
    return otherFormatProblem;
}
} // namespace

std::string pictureSizeProblem(std::uint64_t width, std::uint64_t height, unsigned maxSide) {
    const std::string size = std::to_string(width) + " × " + std::to_string(height) + " pixels";
    const std::uint64_t side = 1ull << 32; // no product of two sides below it overflows
    if (width >= side || height >= side || width * height > maxPicturePixels)
        return size + ", more than the " + std::to_string(maxPicturePixels / 1000000) +
               " million the game takes";
    if (width > maxSide || height > maxSide)
        return size + ", a side longer than the " + std::to_string(maxSide) +
               " this machine's graphics take";
    return "";
}

bool pictureSizeFits(std::uint64_t width, std::uint64_t height, unsigned maxSide) {
    return pictureSizeProblem(width, height, maxSide).empty();
}

std::string pictureDataProblem(const void* data, std::size_t size) {
    return dataProblem(static_cast<const unsigned char*>(data), size);
}

bool pictureDataSafe(const void* data, std::size_t size) {
    return pictureDataProblem(data, size).empty();
}

std::string pictureFileProblem(const std::string& file) {
    if (!resourceFileOpenable(file)) {
        std::error_code error;
        const std::uintmax_t bytes = std::filesystem::file_size(file, error);
        if (error || bytes <= maxResourceFileBytes)
            return generalProblem; // not a regular file
        const auto megabytes = [](std::uintmax_t n) { return std::to_string(n >> 20) + " MB"; };
        return "a file of " + megabytes(bytes) + ", more than the " +
               megabytes(maxResourceFileBytes) + " the game reads";
    }
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return ""; // missing: SFML refuses it
    const std::streamoff end = in.tellg();
    if (end < 0)
        return generalProblem;
    // Never more than the bound, even if the file has grown since its size was asked.
    std::vector<char> bytes(static_cast<std::size_t>(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(end), maxResourceFileBytes)));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return pictureDataProblem(bytes.data(), bytes.size());
}

bool pictureFileSafe(const std::string& file) {
    return pictureFileProblem(file).empty();
}

bool pictureDeclaredSize(const std::string& file, std::uint64_t& width, std::uint64_t& height) {
    if (!resourceFileOpenable(file) || !regularFile(file))
        return false;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        return false;
    unsigned char head[64]; // a WebP's sizes are in its first chunk's header
    const std::size_t got = std::fread(head, 1, sizeof head, in);
    if (isWebp(head, got)) {
        std::fclose(in);
        return webpDeclaredSize(head, got, width, height);
    }
    std::rewind(in);
    int w = 0, h = 0, channels = 0;
    const bool read = stbi_info_from_file(in, &w, &h, &channels) != 0;
    std::fclose(in);
    width = static_cast<std::uint64_t>(std::abs(w)); // a top-down BMP's height is negative
    height = static_cast<std::uint64_t>(std::abs(h));
    return read;
}
