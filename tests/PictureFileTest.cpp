/*
 * Checks that picture files reach the screen the right way up, or are refused, through the game's
 * own loading path. The helpers paint a six-colour picture and build variants of it as file bytes;
 * a test writes them to a temporary folder, registers them with AssetManager::addTextures, draws
 * the texture found under the file's name without its extension, and compares block middles with
 * the colours painted. AssetManager's textures are shared state that outlives a test, so keys must
 * differ or be cleared first. Refusals are checked through the text that pictureFileProblem
 * returns.
 */
#include "AssetManager.hpp"
#include "PictureCheck.hpp"
#include "TestSupport.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {
// A picture that looks different every way it is turned or mirrored: six blocks of 16 px, each
// its own colour, three across and two down.
constexpr unsigned side = 16, across = 3, down = 2;
// Indexed row first, then column. No two blocks share a colour, so any turn or mirroring puts a
// wrong colour in at least one place.
const sf::Color blockColours[down][across] = {
    {sf::Color(220, 30, 30), sf::Color(30, 200, 30), sf::Color(30, 30, 220)},
    {sf::Color(230, 230, 40), sf::Color(40, 220, 220), sf::Color(240, 240, 240)}};

sf::Image upright() {
    sf::Image image;
    image.create(across * side, down * side);
    // Whole-number division picks the block: pixel (40, 20) falls in row 20 / 16 = 1, column 40 /
    // 16 = 2, the near-white one.
    for (unsigned y = 0; y < down * side; ++y)
        for (unsigned x = 0; x < across * side; ++x)
            image.setPixel(x, y, blockColours[y / side][x / side]);
    return image;
}

std::string readFile(const std::filesystem::path& file) {
    // Binary mode keeps line-end bytes as they are on every platform, and the stream buffer
    // iterators do not skip whitespace as formatted reading would.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read back straight away.
    std::ofstream(file, std::ios::binary) << bytes;
}

// EXIF data holding only an orientation, little-endian, as cameras write it.
std::string exifData(int orientation) {
    // The lengths are spelled out because a string built from a bare literal would stop at its
    // first zero byte. The parts are an 8-byte header pointing to offset 8, a count of one entry,
    // the entry with its value padded to 4 bytes, and a zero for no further directory: 26 bytes in
    // all.
    return std::string("II*\0\x08\0\0\0", 8) + std::string("\x01\0", 2) +
           std::string("\x12\x01\x03\0\x01\0\0\0", 8) +
           std::string({char(orientation), '\0', '\0', '\0'}) + std::string(4, '\0');
}
// Most significant byte first, the order PNG uses for lengths and checksums: 26 becomes 0, 0, 0,
// 26.
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16 & 255), char(v >> 8 & 255), char(v & 255)};
}
// The picture with its EXIF orientation added as its kind carries it: for a JPEG an APP1 segment
// after its first marker, for a PNG an eXIf chunk after its header chunk.
std::string withOrientation(const std::string& picture, int orientation) {
    if (picture.substr(0, 2) == "\xff\xd8") {
        const std::string body = std::string("Exif\0\0", 6) + exifData(orientation);
        // A JPEG segment's length counts its own two bytes but not the marker: 6 + 26 + 2 = 34,
        // written high byte first as 0, 34.
        const std::size_t length = body.size() + 2;
        return picture.substr(0, 2) + "\xff\xe1" + char(length >> 8) + char(length & 255) + body +
               picture.substr(2);
    }
    const std::string typed = "eXIf" + exifData(orientation);
    // The length field covers the data alone, 30 - 4 = 26 bytes, while the checksum covers the
    // chunk's type and data together. A wrong checksum could get the chunk ignored or the file
    // rejected.
    const std::string chunk =
        be32(std::uint32_t(typed.size() - 4)) + typed +
        be32(std::uint32_t(
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    // Signature 8, length and type 8, header data 13, checksum 4: the new chunk goes in at byte
    // 33, since IHDR must stay the first chunk.
    const std::size_t afterHeader = 8 + 8 + 13 + 4;
    return picture.substr(0, afterHeader) + chunk + picture.substr(afterHeader);
}

// The picture loaded through the catalogue as `key`, drawn at its own size.
sf::Image shown(const std::string& key) {
    const sf::Texture& texture = AssetManager::getTexture(key);
    // The sprite sits at the origin unscaled, so picture and target coordinates agree, and a
    // 64-pixel target leaves a margin around the 48 × 32 picture for expectUpright to look at.
    return rendered([&](sf::RenderTarget& target) { target.draw(sf::Sprite(texture)); }, 64);
}

// Whether each block's middle shows its colour, within what a JPEG's coding shifts.
void expectUpright(const sf::Image& image, int tolerance) {
    for (unsigned row = 0; row < down; ++row)
        for (unsigned column = 0; column < across; ++column) {
            SCOPED_TRACE("block " + std::to_string(column) + ", " + std::to_string(row));
            // The middle is 8 pixels in from the block's edges, away from where JPEG coding blurs
            // neighbouring colours together.
            const sf::Color got = image.getPixel(column * side + side / 2, row * side + side / 2);
            const sf::Color want = blockColours[row][column];
            EXPECT_NEAR(got.r, want.r, tolerance);
            EXPECT_NEAR(got.g, want.g, tolerance);
            EXPECT_NEAR(got.b, want.b, tolerance);
        }
    // Nothing beyond the upright picture's own size: its sides did not swap.
    EXPECT_EQ(image.getPixel(across * side + 2, side / 2), sf::Color::Black);
    // With its sides swapped the picture would be 32 × 48 and cover this point, (8, 34); upright
    // it ends at row 31.
    EXPECT_EQ(image.getPixel(side / 2, down * side + 2), sf::Color::Black);
}
} // namespace

TEST(PictureFile, AJpegOrPngIsShownUprightWhicheverWayItsExifSaysItWasStored) {
    const sf::Image up = upright();
    const unsigned w = up.getSize().x, h = up.getSize().y;
    // How a camera stored the upright picture for each orientation it notes: the stored pixel
    // (x, y) is the upright one at the place given.
    using Place = std::function<sf::Vector2u(unsigned, unsigned)>;
    // Orientations 5 to 8 store a 32 × 48 picture, so there x runs to 31 and y to 47. For 6,
    // stored (0, 0) comes from upright (47, 0) and stored (31, 47) from (0, 31), both inside the
    // picture.
    const struct {
        int orientation;
        bool sidesSwapped;
        Place from;
    } cases[] = {
        {1, false, [](unsigned x, unsigned y) { return sf::Vector2u(x, y); }},
        {2, false, [&](unsigned x, unsigned y) { return sf::Vector2u(w - 1 - x, y); }},
        {3, false, [&](unsigned x, unsigned y) { return sf::Vector2u(w - 1 - x, h - 1 - y); }},
        {4, false, [&](unsigned x, unsigned y) { return sf::Vector2u(x, h - 1 - y); }},
        {5, true, [](unsigned x, unsigned y) { return sf::Vector2u(y, x); }},
        // A phone held upright: the picture stored turned a quarter anticlockwise.
        {6, true, [&](unsigned x, unsigned y) { return sf::Vector2u(w - 1 - y, x); }},
        {7, true, [&](unsigned x, unsigned y) { return sf::Vector2u(w - 1 - y, h - 1 - x); }},
        {8, true, [&](unsigned x, unsigned y) { return sf::Vector2u(y, h - 1 - x); }},
    };
    for (const auto& c : cases)
        for (const char* kind : {"jpg", "png"}) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) + " of a " + kind);
            TempDir dir;
            sf::Image stored;
            stored.create(c.sidesSwapped ? h : w, c.sidesSwapped ? w : h);
            for (unsigned y = 0; y < stored.getSize().y; ++y)
                for (unsigned x = 0; x < stored.getSize().x; ++x) {
                    const sf::Vector2u at = c.from(x, y);
                    stored.setPixel(x, y, up.getPixel(at.x, at.y));
                }
            const std::string plain = "plain." + std::string(kind);
            // SFML picks the format from the extension, so the same pixels become a JPEG or a PNG
            // by name alone.
            ASSERT_TRUE(stored.saveToFile((dir / plain).string()));
            writeBytes(dir / ("turned." + std::string(kind)),
                       withOrientation(readFile(dir / plain), c.orientation));
            // Every round uses the key "turned"; clearing first means the texture drawn can only
            // come from this round's file.
            AssetManager::textures.clear();
            AssetManager::addTextures(dir / ("turned." + std::string(kind)));
            // PNG is lossless and must match exactly; JPEG is allowed 40 per colour channel.
            expectUpright(shown("turned"), std::string(kind) == "jpg" ? 40 : 0);
        }
}

TEST(PictureFile, ABmpStoredTopRowFirstIsShownUpright) {
    // As ImageMagick writes it, bottom row first; then its rows reversed and its height negated.
    TempDir dir;
    ASSERT_TRUE(upright().saveToFile((dir / "up.bmp").string()));
    std::string bmp = readFile(dir / "up.bmp");
    // Each byte goes through uint8_t first, because a signed char of 128 or more would otherwise
    // spread its sign over the higher bits.
    const auto le32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bmp[at])) |
               std::uint32_t(std::uint8_t(bmp[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bmp[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(bmp[at + 3])) << 24;
    };
    // Bits per pixel is a 2-byte field, so the mask drops the field after it. Rows are rounded up
    // to 4 bytes: 48 pixels at 24 bits are 1152 bits, giving 1183 / 32 * 4 = 144 bytes.
    const std::size_t offset = le32(10), width = le32(18), height = le32(22),
                      bits = le32(28) & 0xffff, row = (width * bits + 31) / 32 * 4;
    // The rows must fill the file exactly after the headers, or the row-by-row copy below would
    // cut in the wrong places.
    ASSERT_EQ(bmp.size(), offset + row * height);
    std::string flipped = bmp.substr(0, offset);
    // Testing before decrementing lets the unsigned counter run from height - 1 down to 0 and stop
    // without wrapping round.
    for (std::size_t y = height; y-- > 0;)
        flipped += bmp.substr(offset + y * row, row);
    // A height of 32 becomes 0xFFFFFFE0, stored low byte first as E0 FF FF FF.
    const std::uint32_t negative = static_cast<std::uint32_t>(-static_cast<std::int32_t>(height));
    for (int i = 0; i < 4; ++i)
        flipped[22 + i] = char(negative >> (8 * i) & 255);
    writeBytes(dir / "down.bmp", flipped);
    AssetManager::addTextures(dir / "down.bmp");
    expectUpright(shown("down"), 0);
}

TEST(PictureFile, AnAnimatedWebpIsShownByItsFirstFrame) {
    // Two frames, the upright picture and then a plain grey one.
    const sf::Image first = upright();
    sf::Image second;
    second.create(first.getSize().x, first.getSize().y, sf::Color(128, 128, 128));
    WebPAnimEncoderOptions options;
    ASSERT_TRUE(WebPAnimEncoderOptionsInit(&options));
    WebPAnimEncoder* encoder =
        WebPAnimEncoderNew(int(first.getSize().x), int(first.getSize().y), &options);
    ASSERT_NE(encoder, nullptr);
    WebPConfig config;
    ASSERT_TRUE(WebPConfigInit(&config));
    // Lossless coding is what allows the comparison at the end to use a tolerance of 0.
    config.lossless = 1;
    int timestamp = 0;
    // The cast gives both pointers one type, which the braced list needs: first is const and
    // second is not.
    for (const sf::Image* frame : {&first, static_cast<const sf::Image*>(&second)}) {
        WebPPicture picture;
        ASSERT_TRUE(WebPPictureInit(&picture));
        // Set before the import so that the pixels are kept as ARGB; the YUV form would lose
        // colour detail.
        picture.use_argb = 1;
        picture.width = int(frame->getSize().x);
        picture.height = int(frame->getSize().y);
        ASSERT_TRUE(WebPPictureImportRGBA(&picture, frame->getPixelsPtr(), picture.width * 4));
        EXPECT_TRUE(WebPAnimEncoderAdd(encoder, &picture, timestamp, &config));
        WebPPictureFree(&picture);
        timestamp += 100;
    }
    // A null frame closes the animation and gives the last frame its length: the frames start at 0
    // and 100, and the end is at 200.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData animation;
    WebPDataInit(&animation);
    ASSERT_TRUE(WebPAnimEncoderAssemble(encoder, &animation));
    WebPAnimEncoderDelete(encoder);
    TempDir dir;
    // The bytes are copied out to the file before WebPDataClear releases them.
    writeBytes(dir / "moving.webp",
               std::string(reinterpret_cast<const char*>(animation.bytes), animation.size));
    WebPDataClear(&animation);

    EXPECT_EQ(pictureFileProblem((dir / "moving.webp").string()), "");
    AssetManager::addTextures(dir / "moving.webp");
    // Had the grey frame been shown, or blended in, the blocks would miss their colours at
    // tolerance 0.
    expectUpright(shown("moving"), 0);
}

TEST(PictureFile, AWebpIsShownAndOneCutShortOrTooLargeIsRefused) {
    TempDir dir;
    const sf::Image up = upright();
    std::uint8_t* encoded = nullptr;
    const std::size_t size =
        WebPEncodeLosslessRGBA(up.getPixelsPtr(), int(up.getSize().x), int(up.getSize().y),
                               int(up.getSize().x) * 4, &encoded);
    ASSERT_GT(size, 0u);
    // Copied, because the buffer belongs to the WebP library and is released with WebPFree on the
    // next line.
    const std::string webp(reinterpret_cast<const char*>(encoded), size);
    WebPFree(encoded);
    writeBytes(dir / "good.webp", webp);
    writeBytes(dir / "cut.webp", webp.substr(0, webp.size() / 2));
    // A lossless WebP's header alone, claiming 16,000 × 16,000: over the budget of pixels.
    const std::uint32_t bits = (16000 - 1) | (16000 - 1) << 14;
    // Width and height are each stored less one in 14 bits, so 15999 twice packs to 0x0F9FFE7F,
    // written low byte first. With the signature byte and 11 zeros the body is 16 bytes.
    std::string huge = std::string("\x2f", 1) + char(bits & 255) + char(bits >> 8 & 255) +
                       char(bits >> 16 & 255) + char(bits >> 24 & 255) + std::string(11, '\0');
    huge = "VP8L" + std::string({char(huge.size()), 0, 0, 0}) + huge;
    // The outer size counts "WEBP" as well as the chunk: 4 + 4 + 16 = 24, plus 4 is 28, which
    // still fits in one byte.
    huge = "RIFF" + std::string({char(huge.size() + 4), 0, 0, 0}) + "WEBP" + huge;
    writeBytes(dir / "huge.webp", huge);

    // Given the folder rather than a file, so the good picture must still load beside two that are
    // refused.
    AssetManager::addTextures(dir.path());
    expectUpright(shown("good"), 0);
    EXPECT_EQ(pictureFileProblem((dir / "good.webp").string()), "");
    // A refused picture is seen as an empty texture under its key, not as an error thrown at the
    // caller.
    EXPECT_EQ(AssetManager::getTexture("cut").getSize(), sf::Vector2u(0, 0));
    EXPECT_EQ(pictureFileProblem((dir / "cut.webp").string()),
              "cut short or damaged: it holds less than its header declares");
    EXPECT_EQ(AssetManager::getTexture("huge").getSize(), sf::Vector2u(0, 0));
    std::uint64_t width = 0, height = 0;
    // The declared size can be read even though the file is refused, which shows that the refusal
    // below is for its size.
    EXPECT_TRUE(pictureDeclaredSize((dir / "huge.webp").string(), width, height));
    EXPECT_EQ(width, 16000u);
    EXPECT_EQ(height, 16000u);
    EXPECT_EQ(pictureFileProblem((dir / "huge.webp").string()),
              "16000 × 16000 pixels, more than the 12 million the game takes");
}
