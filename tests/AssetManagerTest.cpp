/*
 * Fills AssetManager's three static maps from real files and checks the keys, the stored assets
 * and the errors, then tries the picture and font checks by themselves. Most tests write files
 * into the fixture's folder, call an add function and read the result through a getter or the map
 * itself. The maps outlive a test, so the fixture empties them first. What recurs throughout is
 * that a file which cannot be loaded still gets a key, and that a later fill of the same key works
 * on the same object. Some font tests copy from the system's Quicksand folder and need it
 * installed.
 */
#include "AssetManager.hpp"
#include "FileCheck.hpp"
#include "FontCheck.hpp"
#include "PictureCheck.hpp"
#include "TestSupport.hpp"

#include <SFML/Graphics/Text.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Lists keys alone, so an entry whose file failed to load counts as well; tests that care whether
// it loaded also ask for its size.
std::set<std::string> textureKeys() {
    std::set<std::string> keys;
    for (const auto& entry : AssetManager::textures)
        keys.insert(entry.first);
    return keys;
}

class AssetManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Entries left by an earlier test in the same process would otherwise turn up in the key
        // sets and counts below.
        AssetManager::textures.clear();
        AssetManager::fonts.clear();
        AssetManager::sounds.clear();
    }
    // GoogleTest builds a new fixture object for each test, so no test sees another's files.
    TempDir dir;
};
} // namespace

TEST(FilenameNoExtension, KeysAreTheFileNameWithoutItsLastExtension) {
    // Only the last extension goes, so "a.b.png" gives "a.b". A leading dot begins a name rather
    // than an extension, which keeps ".png" whole, and a path ending in a slash has no file name,
    // hence the empty key.
    const struct {
        const char* path;
        const char* key;
    } cases[] = {
        {"monster.png", "monster"},
        {"res/textures/ground_tile.png", "ground_tile"},
        {"a.b.png", "a.b"},
        {"name.", "name"},
        {".png", ".png"},
        {"notes", "notes"},
        {"res/textures/", ""},
        {"/", ""},
        {"..", ".."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(filenameNoExtension(c.path), c.key);
    }
}

TEST_F(AssetManagerTest, AFolderYieldsOneKeyPerFile) {
    writePicture(dir / "monster.png", 4, 3);
    writePicture(dir / "ground_tile.png", 2, 2);
    AssetManager::addTextures(dir.path());
    // Whole sets are compared, so an unexpected extra key fails the test just as a missing one
    // does.
    EXPECT_EQ(textureKeys(), (std::set<std::string>{"monster", "ground_tile"}));
    // Width and height differ so that swapping them would show.
    EXPECT_EQ(AssetManager::getTexture("monster").getSize(), sf::Vector2u(4, 3));
}

TEST_F(AssetManagerTest, AnEmptyFolderAddsNothing) {
    AssetManager::addTextures(dir.path());
    EXPECT_TRUE(AssetManager::textures.empty());
}

TEST_F(AssetManagerTest, UnloadableEntriesKeepAnEmptyAssetAndFillingGoesOn) {
    writeText(dir / "notes.txt", "not a picture");
    writePicture(dir / "old" / "inside.png", 2, 2);
    writePicture(dir / "finish.png", 5, 7);
    AssetManager::addTextures(dir.path());
    // The subfolder gets an entry of its own as if it were a file, but is not walked into: there
    // is no key "inside".
    EXPECT_EQ(textureKeys(), (std::set<std::string>{"notes", "old", "finish"}));
    EXPECT_EQ(AssetManager::getTexture("notes").getSize(), sf::Vector2u(0, 0));
    EXPECT_EQ(AssetManager::getTexture("old").getSize(), sf::Vector2u(0, 0));
    EXPECT_EQ(AssetManager::getTexture("finish").getSize(), sf::Vector2u(5, 7));
}

TEST_F(AssetManagerTest, AMissingFolderIsOneEmptyEntryNamedAfterIt) {
    // Nothing has created this folder. The call does not throw; the last part of the path becomes
    // a key with a 0x0 texture.
    AssetManager::addTextures(dir / "textures");
    EXPECT_EQ(textureKeys(), (std::set<std::string>{"textures"}));
    EXPECT_EQ(AssetManager::getTexture("textures").getSize(), sf::Vector2u(0, 0));
}

TEST_F(AssetManagerTest, FillingTwiceReloadsInPlace) {
    writePicture(dir / "monster.png", 4, 4);
    AssetManager::addTextures(dir.path());
    // SFML's sprites and texts keep a pointer to their texture or font, so a reload has to refill
    // this object; replacing it would leave them dangling.
    const sf::Texture* before = &AssetManager::getTexture("monster");
    writePicture(dir / "monster.png", 8, 2);
    AssetManager::addTextures(dir.path());
    EXPECT_EQ(AssetManager::textures.size(), 1u);
    EXPECT_EQ(&AssetManager::getTexture("monster"), before);
    // Read through the old pointer on purpose: 8x2 here shows that the existing object took the
    // new picture.
    EXPECT_EQ(before->getSize(), sf::Vector2u(8, 2));
}

TEST_F(AssetManagerTest, AReloadKeepsWhatWasSetThroughTheReference) {
    // The ground and the backdrop repeat their textures, the shell smooths what it scales.
    writePicture(dir / "ground_tile.png", 4, 4);
    // Same file name in another folder, hence the same key: this lets a failing load hit the entry
    // that is already filled.
    writeText(dir / "junk/ground_tile.png", "not a picture");
    AssetManager::addTextures(dir / "ground_tile.png");
    sf::Texture& texture = AssetManager::getTexture("ground_tile");
    texture.setRepeated(true);
    texture.setSmooth(true);
    writePicture(dir / "ground_tile.png", 8, 2);
    AssetManager::addTextures(dir / "ground_tile.png");
    // The changed size proves that the reload happened; the flags alone would also hold if nothing
    // had been loaded.
    EXPECT_EQ(texture.getSize(), sf::Vector2u(8, 2));
    EXPECT_TRUE(texture.isRepeated());
    EXPECT_TRUE(texture.isSmooth());
    AssetManager::addTextures(dir / "junk/ground_tile.png"); // a failed load changes nothing
    EXPECT_EQ(texture.getSize(), sf::Vector2u(8, 2));
    EXPECT_TRUE(texture.isRepeated());
    EXPECT_TRUE(texture.isSmooth());
    // And a texture left plain stays plain.
    texture.setRepeated(false);
    texture.setSmooth(false);
    // Guards against a reload that simply switches both flags on instead of carrying over their
    // current values.
    AssetManager::addTextures(dir / "ground_tile.png");
    EXPECT_FALSE(texture.isRepeated());
    EXPECT_FALSE(texture.isSmooth());
}

TEST_F(AssetManagerTest, SameNameWithTwoExtensionsIsOneEntry) {
    writePicture(dir / "monster.png", 4, 4);
    writePicture(dir / "monster.bmp", 6, 6);
    AssetManager::addTextures(dir.path());
    EXPECT_EQ(AssetManager::textures.size(), 1u);
    // The order of a directory listing is unspecified, so either file may be the last one loaded.
    // The test accepts both widths and rules out only a second entry or an empty one.
    const unsigned width = AssetManager::getTexture("monster").getSize().x;
    EXPECT_TRUE(width == 4 || width == 6);
}

TEST_F(AssetManagerTest, ASingleFileAddsThatFile) {
    writePicture(dir / "bag_3.png", 3, 3);
    writePicture(dir / "other.png", 3, 3);
    // The neighbour other.png must not be picked up when the path names a file instead of a
    // folder.
    AssetManager::addTextures(dir / "bag_3.png");
    EXPECT_EQ(textureKeys(), (std::set<std::string>{"bag_3"}));
}

TEST_F(AssetManagerTest, TheThreeKindsAreSeparateMaps) {
    // No real font or sound is needed here: a file that fails to load still leaves its key, and
    // the key is all it takes to see which map was filled.
    writeText(dir / "quicksand.ttf", "not a font");
    AssetManager::addFonts(dir.path());
    AssetManager::addSounds(dir.path());
    EXPECT_EQ(AssetManager::fonts.count("quicksand"), 1u);
    EXPECT_EQ(AssetManager::sounds.count("quicksand"), 1u);
    EXPECT_TRUE(AssetManager::textures.empty());
    EXPECT_EQ(AssetManager::getSounds("quicksand").getSampleCount(), 0u);
}

TEST_F(AssetManagerTest, KeysAreExactAndAMissingKeySaysWhereItLooked) {
    writePicture(dir / "monster.png", 2, 2);
    AssetManager::addTextures(dir.path());
    // No near match is accepted: case counts, the extension is not part of the key, and the empty
    // key is an ordinary missing one.
    for (const char* key : {"Monster", "monster.png", ""}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(AssetManager::getTexture(key), MissingAssetError);
    }
    // Caught by hand because the message is compared too, which EXPECT_THROW cannot do.
    try {
        AssetManager::getTexture("ground_tile");
        FAIL() << "no error";
    } catch (const MissingAssetError& error) {
        // The message names the folder that was searched, with forward slashes on every platform
        // because of generic_string.
        EXPECT_EQ(std::string(error.what()),
                  "missing texture \"ground_tile\": no file named ground_tile.* was found in " +
                      dir.path().generic_string());
    }
    // This folder does not exist, so the fonts map gains the key "fonts" only and the lookup of
    // "quicksand" still throws. Sounds were never added at all, which covers a lookup in an empty
    // map.
    AssetManager::addFonts(dir / "fonts");
    EXPECT_THROW(AssetManager::getFonts("quicksand"), MissingAssetError);
    EXPECT_THROW(AssetManager::getSounds("jump"), MissingAssetError);
}

TEST_F(AssetManagerTest, ANamedPipeGetsAnEntryButIsNeverOpened) {
    if (!makeFifo(dir / "pipe.png"))
        GTEST_SKIP() << "needs a FIFO";
    // A listing yields the link itself although its target does not exist, so it must get a key
    // like any other entry.
    fs::create_symlink(dir / "nowhere.png", dir / "dangling.png");
    writePicture(dir / "monster.png", 2, 2);
    AssetManager::addTextures(dir.path()); // would block for ever if it opened the pipe
    EXPECT_EQ(textureKeys(), (std::set<std::string>{"pipe", "dangling", "monster"}));
    EXPECT_EQ(AssetManager::getTexture("pipe").getSize(), sf::Vector2u(0, 0));
}

TEST_F(AssetManagerTest, AFileSystemErrorLeavesTheAddOperation) {
    // A name longer than the system allows cannot even be asked about, even by root.
#ifdef _WIN32
    GTEST_SKIP() << "Windows answers a name longer than it allows as a missing file";
#endif
    writePicture(dir / "monster.png", 2, 2);
    AssetManager::addTextures(dir.path());
    // 300 letters exceed the usual limit of 255 bytes for one name, so the system reports an error
    // other than "not found". That one is thrown, unlike the missing folder above, which just
    // leaves an empty entry.
    EXPECT_THROW(AssetManager::addTextures(dir / std::string(300, 'a')), fs::filesystem_error);
    // The throw must not cost the entries that were loaded before it.
    EXPECT_EQ(AssetManager::textures.count("monster"), 1u);
}

namespace {
// A 16-bit mono 8 kHz WAV whose header declares `declaredBytes` of samples, followed by only
// `writtenBytes` of them.
void writeWav(const fs::path& file, std::uint32_t declaredBytes, std::uint32_t writtenBytes) {
    // RIFF stores numbers lowest byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
    auto le32 = [](std::uint32_t v) {
        return std::string{char(v & 255), char(v >> 8 & 255), char(v >> 16 & 255),
                           char(v >> 24 & 255)};
    };
    // The RIFF size counts everything after itself: 4 bytes of "WAVE", 24 of format chunk and 8 of
    // data header make 36, plus the samples. 16000 sample bytes give 16036, and even 0xFFFFFF00
    // stays within 32 bits as 0xFFFFFF24.
    std::string wav = "RIFF" + le32(36 + declaredBytes) + "WAVEfmt " + le32(16);
    // The explicit length 4 is needed because the literal contains zero bytes, at which a plain C
    // string would end. The byte rate 16000 is 8000 samples of two bytes each.
    wav += std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000);
    wav += std::string("\x02\x00\x10\x00", 4) + "data" + le32(declaredBytes);
    for (std::uint32_t i = 0; i < writtenBytes; ++i)
        wav += char(i % 64);
    writeText(file, wav);
}
} // namespace

TEST_F(AssetManagerTest, ASoundClaimingHoursIsLeftEmptyInsteadOfTakingGigabytes) {
    writeWav(dir / "punch.wav", 16000, 16000);                 // a second, as it says
    writeWav(dir / "hit.wav", 0xFFFFFF00u, 64);                // claims 37 hours in 100 bytes
    // At two bytes a sample this declares maxSoundSamples + 2 samples, while the file holds only
    // 32.
    writeWav(dir / "long.wav", 2 * (maxSoundSamples + 2), 64); // just past the limit
    AssetManager::addSounds(dir.path());
    // 16000 bytes at two bytes a sample.
    EXPECT_EQ(AssetManager::getSounds("punch").getSampleCount(), 8000u);
    EXPECT_EQ(AssetManager::getSounds("hit").getSampleCount(), 0u);
    EXPECT_EQ(AssetManager::getSounds("long").getSampleCount(), 0u);
}

namespace {
// Files filled one after another under the key "stray", as one folder's listing might yield
// them (each from a folder of its own, so the order is the test's), and the file whose content
// the entry holds at the end: a file that fails never counts.
const struct {
    // Names to look up in the files map that checkFillOrders is given.
    std::vector<std::string> order;
    // "junk" here stands for an asset that is still empty, since no file of that order ever
    // loaded.
    const char* holds;
} fillOrders[] = {
    {{"good"}, "good"},
    {{"good", "junk"}, "good"},
    {{"junk", "good"}, "good"},
    {{"good", "other"}, "other"},
    {{"other", "junk", "good", "junk"}, "good"},
    {{"junk"}, "junk"},
};

// Checks every fill order on one kind of asset; `measure` tells the three files apart (an empty
// asset measures as the junk does). The entry stays one object at one address throughout.
template <typename Asset, typename Measure>
void checkFillOrders(std::map<std::string, Asset>& map, void (*add)(fs::path),
                     const std::map<std::string, fs::path>& files, Measure measure) {
    // What each file measures when it is loaded alone into an empty map; the orders below are
    // judged against these values.
    std::map<std::string, std::string> measured;
    for (const auto& [name, file] : files) {
        map.clear();
        add(file);
        measured[name] = measure(map.at("stray"));
    }
    // Were two of the files to measure alike, the comparisons below could pass with the wrong file
    // in the entry, so the helper gives up here.
    ASSERT_EQ(std::set<std::string>({measured["good"], measured["other"], measured["junk"]}).size(),
              3u);
    for (const auto& c : fillOrders) {
        std::string order;
        for (const std::string& name : c.order)
            order += name + " ";
        SCOPED_TRACE(order);
        map.clear();
        const Asset* entry = nullptr;
        for (const std::string& name : c.order) {
            add(files.at(name));
            // The address can be taken only after the first fill has created the entry; from then
            // on no fill, failed or not, may change it.
            if (entry == nullptr)
                entry = &map.at("stray");
        }
        EXPECT_EQ(map.size(), 1u);
        EXPECT_EQ(&map.at("stray"), entry);
        // For example, after other, junk, good, junk the entry must measure as good did alone: the
        // last file that loads wins, and the junk after it changes nothing.
        EXPECT_EQ(measure(map.at("stray")), measured[c.holds]);
    }
}

// copy_file throws when a font is not found here, so the tests that copy from it then fail.
const fs::path quicksand = "/usr/share/fonts/truetype/quicksand/";
} // namespace

// The files share the stem "stray" and thus one key, whatever their folder or extension. The fill
// orders run once for each kind of asset, with a measure suited to it.
TEST_F(AssetManagerTest, AFileThatFailsLeavesWhatAnEarlierFileOfItsKeyPutThere) {
    writePicture(dir / "good/stray.png", 4, 3);
    writePicture(dir / "other/stray.bmp", 6, 2);
    // Used for fonts and sounds as well, since plain text loads as none of the three.
    writeText(dir / "junk/stray.woff", "not a picture");
    checkFillOrders(AssetManager::textures, AssetManager::addTextures,
                    {{"good", dir / "good/stray.png"},
                     {"other", dir / "other/stray.bmp"},
                     {"junk", dir / "junk/stray.woff"}},
                    [](const sf::Texture& texture) {
                        return std::to_string(texture.getSize().x) + "x" +
                               std::to_string(texture.getSize().y);
                    });
    fs::copy_file(quicksand / "Quicksand-Bold.ttf", dir / "good/stray.ttf");
    fs::copy_file(quicksand / "Quicksand-Light.ttf", dir / "other/stray.ttf");
    checkFillOrders(AssetManager::fonts, AssetManager::addFonts,
                    {{"good", dir / "good/stray.ttf"},
                     {"other", dir / "other/stray.ttf"},
                     {"junk", dir / "junk/stray.woff"}},
                    [](const sf::Font& font) {
                        // A font that failed to load keeps the family name of the one before.
                        return font.getInfo().family + " " +
                               std::to_string(font.getLineSpacing(30));
                    });
    // Told apart by sample count: 8000 here, 2000 for the shorter file and 0 for the junk.
    writeWav(dir / "good/stray.wav", 16000, 16000);
    writeWav(dir / "other/stray.wav", 4000, 4000);
    checkFillOrders(
        AssetManager::sounds, AssetManager::addSounds,
        {{"good", dir / "good/stray.wav"},
         {"other", dir / "other/stray.wav"},
         {"junk", dir / "junk/stray.woff"}},
        [](const sf::SoundBuffer& sound) { return std::to_string(sound.getSampleCount()); });
}

TEST_F(AssetManagerTest, ATextKeepsItsFontThroughReloads) {
    // The font is copied into the entry the text points at; under the sanitizer build a face
    // freed with the temporary it was loaded into would show here, when the text is laid out.
    AssetManager::addFonts(quicksand / "Quicksand-Bold.ttf");
    // The text stores a pointer to the font inside the map, not a copy, so it stays bound to this
    // entry through both reloads.
    sf::Text text("Sand: 100%", AssetManager::getFonts("Quicksand-Bold"), 30);
    const float width = text.getLocalBounds().width;
    writeText(dir / "Quicksand-Bold.woff", "not a font");
    // A different face under the same key: its own family name later reveals that it replaced the
    // bold one.
    fs::copy_file(quicksand / "Quicksand-Light.ttf", dir / "Quicksand-Bold.otf");
    AssetManager::addFonts(dir / "Quicksand-Bold.woff");
    EXPECT_EQ(text.getLocalBounds().width, width);
    AssetManager::addFonts(dir / "Quicksand-Bold.otf");
    // A changed string makes the text lay itself out again, now with glyphs from the replacement
    // face. The greater width expected below comes from the longer string.
    text.setString("Bag health: 99%");
    EXPECT_GT(text.getLocalBounds().width, width);
    EXPECT_EQ(text.getFont(), &AssetManager::getFonts("Quicksand-Bold"));
    // Asked through the text's own pointer, so it shows that the text sees the new face without
    // another setFont.
    EXPECT_EQ(text.getFont()->getInfo().family, "Quicksand Light");
}

TEST_F(AssetManagerTest, FilesOverTheBoundAreLeftEmptyWithoutBeingRead) {
    // Good files padded out to a size: only their size can keep them out.
    writePicture(dir / "picture.png", 4, 3);
    fs::copy_file(projectRoot() / "res/fonts/quicksand.ttf", dir / "font.ttf");
    writeWav(dir / "sound.wav", 16000, 16000);
    // The oversized round must come first, while the entries are still empty. In the other order
    // the failed load would keep the asset of the round before, and the sizes would not be zero.
    for (const std::uintmax_t bytes : {maxResourceFileBytes + 1, maxResourceFileBytes}) {
        SCOPED_TRACE(bytes);
        const bool loads = bytes <= maxResourceFileBytes;
        // Growing a file appends zero bytes after its real content, which the loaders are expected
        // to pass over in the round at the exact limit.
        for (const char* file : {"picture.png", "font.ttf", "sound.wav"})
            fs::resize_file(dir / file, bytes); // sparse: no room taken on disk
        AssetManager::addTextures(dir / "picture.png");
        AssetManager::addFonts(dir / "font.ttf");
        AssetManager::addSounds(dir / "sound.wav");
        EXPECT_EQ(AssetManager::getTexture("picture").getSize(),
                  loads ? sf::Vector2u(4, 3) : sf::Vector2u(0, 0));
        EXPECT_EQ(AssetManager::getFonts("font").getInfo().family != "", loads);
        EXPECT_EQ(AssetManager::getSounds("sound").getSampleCount(), loads ? 8000u : 0u);
    }
}

TEST(PictureFileSafe, APngWhosePixelStreamIsIncompleteIsRefused) {
    TempDir dir;
    writePicture(dir / "plain.png", 64, 48, sf::Color::Red);
    std::ifstream in((dir / "plain.png").string(), std::ios::binary);
    const std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A PNG chunk is a 4-byte length, a 4-byte type and then its data, so stepping back 4 from the
    // type lands on the start of the chunk.
    const std::size_t idat = png.find("IDAT") - 4;
    // PNG lengths are stored highest byte first. Each char goes through uint8_t because a signed
    // one above 127 would spread its sign over the upper bits.
    const std::uint32_t idatLength = std::uint32_t(std::uint8_t(png[idat])) << 24 |
                                     std::uint32_t(std::uint8_t(png[idat + 1])) << 16 |
                                     std::uint32_t(std::uint8_t(png[idat + 2])) << 8 |
                                     std::uint8_t(png[idat + 3]);
    writePicture(dir / "plain.bmp", 64, 48, sf::Color::Red);
    std::ifstream inBmp((dir / "plain.bmp").string(), std::ios::binary);
    const std::string bmp{std::istreambuf_iterator<char>(inBmp), std::istreambuf_iterator<char>()};
    std::string cutStream = png;
    // The data begins 8 bytes into the chunk. With a length of 100, the 50 bytes from idat + 58 on
    // become zeros; the file keeps its size and chunk layout, and only the compressed pixels are
    // damaged.
    cutStream.replace(idat + 8 + idatLength / 2, idatLength / 2, idatLength / 2, '\0');
    // The cut at idat + 20 leaves the chunk's 8 header bytes and 12 bytes of its data.
    const struct {
        const char* what;
        std::string bytes;
        bool safe;
    } cases[] = {
        {"a plain PNG", png, true},
        {"its pixel stream zeroed half way", cutStream, false},
        {"cut inside a chunk", png.substr(0, idat + 20), false},
        {"only the signature", png.substr(0, 8), false},
        {"a BMP", bmp, true},
        // Neither has a size stb can read, so SFML could not decode them either.
        {"a GIF header cut short", "GIF89a and so on", false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same bytes go through the memory check and the file check, which must agree.
        EXPECT_EQ(pictureDataSafe(c.bytes.data(), c.bytes.size()), c.safe);
        writeText(dir / "picture.png", c.bytes);
        EXPECT_EQ(pictureFileSafe((dir / "picture.png").string()), c.safe);
    }
    // Found by the fuzzer: 292 bytes that held SFML's decoder for close to a minute.
    EXPECT_FALSE(
        pictureFileSafe((projectRoot() / "tests/fixtures/png-stalling-the-decoder.png").string()));
    for (const auto& entry : fs::directory_iterator(projectRoot() / "res/textures")) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_TRUE(pictureFileSafe(entry.path().string())); // the game's own pictures
    }
}

TEST(FontProblem, TheGameOwnFontsDrawAndWhatIsNoFontIsLeftToSfml) {
    for (const char* face : {"Quicksand-Bold.ttf", "Quicksand-Light.ttf"}) {
        SCOPED_TRACE(face);
        // An empty string means that no problem was found.
        EXPECT_EQ(fontProblem((quicksand / face).string()), "");
    }
    TempDir dir;
    writeText(dir / "notes.ttf", "not a font");
    // Also empty for text and for a missing file, so a caller must not take an empty answer as
    // proof that the file is a font.
    EXPECT_EQ(fontProblem((dir / "notes.ttf").string()), "");
    EXPECT_EQ(fontProblem((dir / "missing.ttf").string()), "");
}
