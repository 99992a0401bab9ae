#include "PictureCheck.hpp"
#include "TestSupport.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <zlib.h>

namespace {
std::string le16(std::uint32_t v) {
    return {char(v & 255), char(v >> 8 & 255)};
}
std::string le32(std::uint32_t v) {
    return le16(v) + le16(v >> 16);
}
std::string be16(std::uint32_t v) {
    return {char(v >> 8 & 255), char(v & 255)};
}
std::string be32(std::uint32_t v) {
    return be16(v >> 16) + be16(v);
}

// Headers of the formats SFML decodes, declaring a width and a height: alone, or for PPM, BMP and
// TGA followed by `pixels` bytes of grey (their rows as the header declares them, when whole).
std::string ppm(unsigned width, unsigned height, std::size_t pixels = 0) {
    return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
           std::string(pixels, '\x80');
}
// A negative `height` is a BMP stored top row first.
std::string bmp(unsigned width, int height, std::size_t pixels = 0) {
    return "BM" + le32(54) + le32(0) + le32(54) + le32(40) + le32(width) +
           le32(static_cast<std::uint32_t>(height)) + le16(1) + le16(24) + std::string(24, '\0') +
           std::string(pixels, '\x80');
}
std::string tga(unsigned width, unsigned height, std::size_t pixels = 0) {
    return std::string("\0\0\x02\0\0\0\0\0\0\0\0\0", 12) + le16(width) + le16(height) + "\x18" +
           std::string(1, '\0') + std::string(pixels, '\x80');
}
std::string psd(unsigned width, unsigned height) {
    return "8BPS" + be16(1) + std::string(6, '\0') + be16(3) + be32(height) + be32(width) +
           be16(8) + be16(3);
}
std::string gif(unsigned width, unsigned height) {
    return "GIF89a" + le16(width) + le16(height) + std::string(3, '\0');
}
std::string jpeg(unsigned width, unsigned height) {
    return "\xff\xd8\xff\xc0" + be16(11) + "\x08" + be16(height) + be16(width) +
           std::string("\x01\x01\x11\x00", 4);
}
// With a complete, empty pixel stream, so that only its size can keep it out.
std::string png(unsigned width, unsigned height) {
    const std::string emptyStream("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    return "\x89PNG\r\n\x1a\n" + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\0\0\0\0", 5) + be32(0) + be32(8) + "IDAT" + emptyStream + be32(0) +
           be32(0) + "IEND" + be32(0);
}

std::string chunk(const std::string& type, const std::string& body) {
    const std::string typed = type + body;
    return be32(std::uint32_t(body.size())) + typed +
           be32(std::uint32_t(
               crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}
// A black PNG of 1 bit a pixel, interlaced (Adam7) or not, its pixel stream written here.
std::string blackPng(unsigned width, unsigned height, bool interlaced) {
    std::string raw;
    // The seven passes: where each starts and how far apart its pixels are, across and down; a
    // plain picture is one pass of every pixel.
    const unsigned adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const unsigned plain[1][4] = {{0, 0, 1, 1}};
    for (unsigned i = 0; i < (interlaced ? 7u : 1u); ++i) {
        const unsigned* pass = interlaced ? adam7[i] : plain[0];
        const unsigned across = width > pass[0] ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
        const unsigned rows = height > pass[1] ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
        if (across > 0)
            for (unsigned row = 0; row < rows; ++row)
                raw += std::string(1 + (across + 7) / 8, '\0'); // filter byte, then the pixels
    }
    std::string packed(compressBound(uLong(raw.size())), '\0');
    uLongf packedSize = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    packed.resize(packedSize);
    return "\x89PNG\r\n\x1a\n" +
           chunk("IHDR", be32(width) + be32(height) + "\x01" + std::string(3, '\0') +
                             char(interlaced ? 1 : 0)) +
           chunk("IDAT", packed) + chunk("IEND", "");
}

std::string picture(const TempDir& dir, const std::string& name, unsigned width, unsigned height) {
    writePicture(dir / name, width, height, sf::Color(120, 90, 60));
    std::ifstream in((dir / name).string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

TEST(PictureSizeFits, NoSideOverTheLargestTextureAndNoMorePixelsThanTheBudget) {
    const struct {
        std::uint64_t width, height;
        unsigned maxSide;
        bool fits;
    } cases[] = {
        {1024, 800, 16384, true},   // the game's own largest
        {4000, 3000, 16384, true},  // the whole budget
        {4000, 3001, 16384, false}, // a row more than the budget
        {4096, 4096, 16384, false}, //
        {16384, 732, 16384, true},  // long and thin, nearly the budget
        {16385, 1, 16384, false},   // longer than a texture can be
        {20000, 8, 16384, false},   // few pixels, but too wide
        {8192, 8192, 16384, false}, // a side a texture can have, four times the budget
        {4000, 2000, 2048, false},  // a smaller GPU
        {2048, 2048, 2048, true},   //
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false}, // no overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " on " +
                     std::to_string(c.maxSide));
        EXPECT_EQ(pictureSizeFits(c.width, c.height, c.maxSide), c.fits);
    }
}

TEST(PictureSizeProblem, NamesTheSizeAndTheBoundItPasses) {
    const struct {
        std::uint64_t width, height;
        const char* problem;
    } cases[] = {
        {4000, 3000, ""},
        {30000, 30000, "30000 × 30000 pixels, more than the 12 million the game takes"},
        {4096, 4096, "4096 × 4096 pixels, more than the 12 million the game takes"},
        {1, 100000, "1 × 100000 pixels, a side longer than the 16384 this machine's graphics take"},
        {0xFFFFFFFFu, 0xFFFFFFFFu,
         "4294967295 × 4294967295 pixels, more than the 12 million the game takes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureSizeProblem(c.width, c.height, 16384), c.problem);
}

TEST(PictureFileSafe, APictureIsSizedFromItsHeaderBeforeItIsDecoded) {
    ASSERT_GE(sf::Texture::getMaximumSize(), 4096u);
    TempDir dir;
    const struct {
        const char* what;
        std::string bytes;
        bool safe;
    } cases[] = {
        {"a PNG", picture(dir, "plain.png", 64, 48), true},
        {"a BMP", picture(dir, "plain.bmp", 64, 48), true},
        {"a TGA", picture(dir, "plain.tga", 64, 48), true},
        {"a JPEG", picture(dir, "plain.jpg", 64, 48), true},
        {"a PPM of the whole budget", ppm(4000, 3000, 4000 * 3000 * 3), true},
        {"a PPM header a row over the budget", ppm(4000, 3001), false},
        {"a PPM header of 16000 x 16000", ppm(16000, 16000), false},
        {"a BMP header of 16000 x 16000", bmp(16000, 16000), false},
        {"a TGA header of 16000 x 16000", tga(16000, 16000), false},
        {"a PSD header of 16000 x 16000", psd(16000, 16000), false},
        {"a GIF header of 65535 x 65535", gif(65535, 65535), false},
        {"a JPEG header of 16000 x 16000", jpeg(16000, 16000), false},
        {"a PNG header of 20000 x 20000", png(20000, 20000), false},
        {"a PNG header claiming more than stb sizes", png(0x7FFFFFFF, 0x7FFFFFFF), false},
        {"a PNG header of 2 x 2", png(2, 2), true},
        {"a BMP of 2 x 2", bmp(2, 2, 2 * 8), true}, // rows padded to 4 bytes
        {"a top-down BMP of 2 x 2", bmp(2, -2, 2 * 8), true},
        {"a top-down BMP header of 16000 x 16000", bmp(16000, -16000), false},
        {"a TGA of 2 x 2", tga(2, 2, 2 * 2 * 3), true}, //
        // Sized, but cut short: there is nothing after the header.
        {"a BMP header of 2 x 2", bmp(2, 2), false},
        {"a TGA header of 2 x 2", tga(2, 2), false},
        {"a JPEG header of 2 x 2", jpeg(2, 2), false},
        // Sized, but of kinds whose pixels the game cannot check.
        {"a PSD header of 2 x 2", psd(2, 2), false},
        {"a GIF header of 2 x 2", gif(2, 2), false},
        {"text", "this is not a picture", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pictureDataSafe(c.bytes.data(), c.bytes.size()), c.safe);
        writeText(dir / "picture", c.bytes);
        EXPECT_EQ(pictureFileSafe((dir / "picture").string()), c.safe);
    }
}

TEST(PictureFileSafe, APictureThatHoldsLessThanItsHeaderDeclaresIsRefused) {
    // Real files of every kind the game checks, whole and cut: SFML drew the missing rows black
    // (a BMP backdrop cut to a third) or nothing (a TGA cut in half).
    TempDir dir;
    for (const char* name : {"whole.png", "whole.jpg", "whole.bmp", "whole.tga"}) {
        SCOPED_TRACE(name);
        const std::string whole = picture(dir, name, 64, 48);
        EXPECT_TRUE(pictureDataSafe(whole.data(), whole.size()));
        for (const std::size_t kept : {whole.size() / 3, whole.size() / 2, whole.size() - 20}) {
            SCOPED_TRACE(kept);
            const std::string cut = whole.substr(0, kept);
            EXPECT_FALSE(pictureDataSafe(cut.data(), cut.size()));
            EXPECT_NE(pictureDataProblem(cut.data(), cut.size()), "");
        }
    }
    const std::string whole = ppm(64, 48, 64 * 48 * 3);
    EXPECT_TRUE(pictureDataSafe(whole.data(), whole.size()));
    const std::string cut = whole.substr(0, whole.size() / 2);
    EXPECT_EQ(pictureDataProblem(cut.data(), cut.size()),
              "cut short or damaged: it holds less than its header declares");
    // A 51-byte Radiance HDR header claiming 4096 x 4096 was a black backdrop of 410 MB; one of
    // 2048 x 2048, within the bound of pixels, is refused for its kind.
    const std::string hdr = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2048 +X 2048\n";
    EXPECT_EQ(pictureDataProblem(hdr.data(), hdr.size()),
              "a kind of picture the game cannot check; it takes PNG, JPEG, WebP, BMP, TGA, PGM "
              "and PPM");
}

TEST(PictureFileSafe, ABmpHoldsItsRowsPaddedToFourBytes) {
    // 24-bit rows of 1 to 4 pixels take 4, 8, 12 and 12 bytes: whole at that, short by a byte
    // less, stored bottom row first or top row first.
    for (const int direction : {1, -1})
        for (unsigned width = 1; width <= 4; ++width) {
            const std::size_t row = (width * 3 + 3) / 4 * 4, rows = 3;
            SCOPED_TRACE(std::to_string(width) + " wide, " + (direction > 0 ? "bottom" : "top") +
                         " row first");
            const std::string whole = bmp(width, direction * int(rows), row * rows);
            const std::string cut = whole.substr(0, whole.size() - 1);
            EXPECT_TRUE(pictureDataSafe(whole.data(), whole.size()));
            EXPECT_EQ(pictureDataProblem(cut.data(), cut.size()),
                      "cut short or damaged: it holds less than its header declares");
        }
}

TEST(PictureFileSafe, AnInterlacedPngMayHoldNearlyTwiceTheBytesOfItsRows) {
    // 8 × 4096 at 1 bit a pixel: 2 bytes a row, 8 KB plain; interlaced, its 7,680 rows of the
    // seven passes take 15 KB. A stream longer than its header allows stops the check.
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        const std::string png = blackPng(8, 4096, interlaced);
        EXPECT_EQ(pictureDataProblem(png.data(), png.size()), "");
    }
}

TEST(PictureFileProblem, AJpegCodedInAWayTheGameDoesNotDecodeIsNamedSo) {
    // A baseline JPEG made here, its frame header changed: the refusal comes from the header,
    // before any scan is decoded.
    TempDir dir;
    const std::string baseline = picture(dir, "plain.jpg", 64, 48);
    const std::size_t frame = baseline.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    const struct {
        unsigned char marker, precision, components;
        const char* problem;
    } cases[] = {
        {0xc0, 8, 3, ""}, // as made
        {0xc1, 8, 3, ""}, // extended sequential, coded alike
        {0xc9, 8, 3, "an arithmetic-coded JPEG, which the game does not decode"},
        {0xca, 8, 3, "an arithmetic-coded JPEG, which the game does not decode"},
        {0xc3, 8, 3, "a lossless JPEG, which the game does not decode"},
        {0xcb, 8, 3, "a lossless JPEG, which the game does not decode"},
        {0xc5, 8, 3, "a hierarchical JPEG, which the game does not decode"},
        {0xc0, 12, 3, "a 12-bit JPEG, which the game does not decode"},
        {0xc1, 12, 3, "a 12-bit JPEG, which the game does not decode"},
        {0xc0, 8, 2, "a JPEG of 2 colour components, which the game does not decode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        std::string coded = baseline;
        coded[frame + 1] = char(c.marker);
        coded[frame + 4] = char(c.precision);
        if (c.components != 3)
            coded[frame + 9] = char(c.components);
        writeText(dir / "coded.jpg", coded);
        EXPECT_EQ(pictureFileProblem((dir / "coded.jpg").string()), c.problem);
    }
}
