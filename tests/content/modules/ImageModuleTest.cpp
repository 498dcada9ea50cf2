// The image module: pictures made here as PNG files, built into a module from picture lines,
// found per verse and decoded; the title, description and attribute words of an image; the
// required sections; and broken images sections and pictures refused without a crash.
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "../../host/display/PngFixtures.h"
#include "ModuleFixture.h"
#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/ImageModule.h"
#include "content/references/Versification.h"
#include "host/image/Picture.h"
#include "tools/mkmodule/ImageDump.h"
#include "tools/mkmodule/ImageTsv.h"

namespace {

using Records = std::vector<ByteString>;

// An RGB picture whose pixel (x, y) is (r, x, y).
ByteString RgbPng(int width, int height, std::uint8_t red)
{
    // Color type 2 is plain RGB with three bytes a pixel, so a 24 by 16 picture has 1152 bytes of
    // rows. The coordinates are stored in single bytes, so pixels stay distinct up to 256 each
    // way.
    test_png::PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            spec.rows.insert(spec.rows.end(), {red, std::uint8_t(x), std::uint8_t(y)});
    return test_png::Encode(spec);
}

// Frees the block and keeps its trailing NUL in the text. An image without a description gives
// "(null)", which an empty description would not.
std::string BlockText(char* block)
{
    std::string text = block ? std::string(block, MemBlockSize(block)) : "(null)";
    MemBlockFree(block);
    return text;
}

// Records of the built module: 0 format, 1-3 information (header, titles, one article), 4
// verse-to-image index and 5 its one data record, 6 the images header, then picture and
// description of each image in turn.
constexpr std::size_t kIndexHeader = 4, kImagesHeader = 6, kFirstPicture = 7;

class ImageModuleTest : public ModuleFixture {
protected:
    // The base fixture has to be set up first, because Save writes into its m_root.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        Save("map.png", RgbPng(24, 16, 200));
        Save("plan.png", RgbPng(5, 7, 10));
        // A PNG signature takes 8 bytes and the header chunk 25, so a cut at 40 leaves a readable
        // header and size but no complete picture data.
        ByteString broken = RgbPng(5, 7, 10);
        broken.resize(40);
        Save("broken.png", broken);
    }

    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything reads it.
    void Save(const char* name, const ByteString& bytes) const
    {
        std::ofstream(m_root / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    // Returns the reader's verdict instead of asserting it, so that tests can feed it lines it
    // must refuse. The screen size packs two 16-bit numbers, 240 in the high half and 320 in the
    // low.
    bool Read(const std::string& lines, ImageModuleInput* input, std::string* error) const
    {
        std::istringstream in(lines);
        input->type = FourCC("MAPS");
        input->name = "Test Maps";
        input->screenSize = 240u << 16 | 320u;
        return ReadImageTsv(in, m_root, m_versification, input, error);
    }

    // Failures are reported with EXPECT, as ASSERT cannot be used in a function that returns a
    // value.
    PdbContents Built() const
    {
        ImageModuleInput input;
        std::string error;
        EXPECT_TRUE(Read(m_lines, &input, &error)) << error;
        PdbContents contents;
        EXPECT_TRUE(BuildImageModule(input, &contents, &error)) << error;
        return contents;
    }

    Versification m_versification;
    // Genesis 1:1 shows two pictures, Genesis 1:2 the second again, Revelation 22:21 the first
    // under another title (a third image).
    const std::string m_lines =
        "1.1.1\tmap.png\tThe world\tLands and seas.\n"
        "1.1.1\tplan.png\tA plan\t\n"
        "1.1.2\tplan.png\tA plan\t\n"
        "66.22.21\tmap.png\tThe world again\tOnce more.\n";
};

TEST_F(ImageModuleTest, PicturesOfAVerseAreFoundAndDecoded)
{
    const DatabaseIdentity identity = WriteDatabase("maps.pdb", Built());
    CImageModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    std::uint16_t depth = 0, density = 0;
    std::uint32_t size = 0;
    // The screen size must come back as packed by Read; depth and density are not set by this
    // fixture.
    module.GetImagesInfo(&depth, &size, &density);
    EXPECT_EQ(depth, 16);
    EXPECT_EQ(size, 240u << 16 | 320u);
    EXPECT_EQ(density, 144);

    // Images are numbered in the order in which they first appear in the lines, so 1.1.2 shares
    // number 1 with 1.1.1 and the last line adds number 2. A verse between others without pictures
    // and the number 0xFFFF must both give nothing.
    struct Case {
        VerseIndex verse;
        std::vector<std::uint16_t> images;  // empty: the verse has none
    } cases[] = {
        {m_versification.VerseIndex(0, 0, 0), {0, 1}},
        {m_versification.VerseIndex(0, 0, 1), {1}},
        {m_versification.VerseIndex(0, 0, 2), {}},
        {m_versification.VerseIndex(65, 21, 20), {2}},
        {0xFFFF, {}},
    };
    for (const Case& c : cases) {
        // The result is a block of 16-bit image numbers whose count is its size in bytes halved,
        // or null for a verse without images. The caller owns the block and frees it. The vectors
        // are compared in order, which is the order of the lines.
        std::uint16_t* images = module.VerseImages().ImagesOfVerse(c.verse);
        const std::vector<std::uint16_t> found =
            images ? std::vector<std::uint16_t>(images, images + MemBlockSize(images) / 2) : std::vector<std::uint16_t>{};
        EXPECT_EQ(found, c.images) << c.verse;
        MemBlockFree(images);
    }

    // The second image had an empty description column, which must read back as null and not as an
    // empty text.
    struct Image {
        int width, height;
        std::uint8_t red;
        const char* title;
        const char* description;
    } images[] = {{24, 16, 200, "The world", "Lands and seas."},
                  {5, 7, 10, "A plan", nullptr},
                  {24, 16, 200, "The world again", "Once more."}};
    for (std::uint16_t i = 0; i < 3; ++i) {
        const Image& expected = images[i];
        // The picture comes back twice, as the result and through the out pointer, and both must
        // be the same holder; it is released once, through FreeImage.
        PictureHolder* out = nullptr;
        PictureHolder* picture = module.LoadImage(i, &out);
        ASSERT_NE(picture, nullptr) << i;
        EXPECT_EQ(out, picture);
        // The sizes are asserted because the next check indexes the pixels by the expected width.
        // For the first image that is 4 * 24 + 3 = 99, and with red 200 the value is 0xFFC80304:
        // opaque, then red, green and blue.
        ASSERT_EQ(picture->image->Width(), expected.width) << i;
        ASSERT_EQ(picture->image->Height(), expected.height) << i;
        // Pixel (3, 4) is (red, 3, 4).
        EXPECT_EQ(picture->image->Pixels()[4 * expected.width + 3], 0xFF000304u | std::uint32_t(expected.red) << 16) << i;
        module.FreeImage(picture);
        std::uint16_t words[2] = {};
        ASSERT_TRUE(module.GetImageSize(i, words));
        EXPECT_EQ(words[0], expected.width);
        EXPECT_EQ(words[1], expected.height);
        char title[32];
        ASSERT_TRUE(module.GetImageTitle(i, title, sizeof title));
        EXPECT_STREQ(title, expected.title);
        EXPECT_EQ(BlockText(module.GetImageDescription(i)),
                  expected.description ? std::string(expected.description) + '\0' : "(null)");
    }
    // Past the count every operation fails.
    std::uint16_t words[2];
    // Three images are numbered 0 to 2, so 3 is the first number that must be refused.
    char title[8];
    EXPECT_FALSE(module.GetImageSize(3, words));
    EXPECT_FALSE(module.GetImageTitle(3, title, sizeof title));
    EXPECT_EQ(module.GetImageDescription(3), nullptr);
    EXPECT_EQ(module.LoadImage(3, nullptr), nullptr);

    // The builder's dump reads the same back.
    std::ostringstream dump;
    // The dump writes a line for each pairing of verse and image, so three images give four lines.
    // Its second column is the image number, which shows that the plan is stored once and shared
    // by two verses.
    std::string error;
    ASSERT_TRUE(DumpImageModule(identity, m_versification, dump, &error)) << error;
    EXPECT_EQ(dump.str(), "1.1.1\t0\t24x16\tThe world\tLands and seas.\n"
                          "1.1.1\t1\t5x7\tA plan\t\n"
                          "1.1.2\t1\t5x7\tA plan\t\n"
                          "66.22.21\t2\t24x16\tThe world again\tOnce more.\n");
}

TEST_F(ImageModuleTest, TitleIsCutToTheBufferAndToItsField)
{
    PdbContents contents = Built();
    // The record after a picture describes it: two 16-bit numbers for width and height, then the
    // title field of 32 bytes from offset 4, then the description.
    ByteString& description = contents.records[kFirstPicture + 1];
    std::memset(&description[4], 'T', 32);  // a title that fills its field without a NUL
    const DatabaseIdentity identity = WriteDatabase("maps.pdb", contents);
    CImageModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    // The size counts the NUL, so 4 leaves room for "A p" and 7 just fits "A plan". With 40 the
    // unterminated title has to stop after its 32 bytes and not run on into the description.
    struct Case {
        std::uint16_t image, size;
        std::string expected;
    } cases[] = {
        {1, 1, ""}, {1, 4, "A p"}, {1, 7, "A plan"}, {1, 40, "A plan"},
        {0, 10, std::string(9, 'T')}, {0, 40, std::string(32, 'T')},
    };
    for (const Case& c : cases) {
        // One byte more than the largest size, so that the check just past the end has a byte to
        // look at.
        char buffer[41];
        std::memset(buffer, 'x', sizeof buffer);
        ASSERT_TRUE(module.GetImageTitle(c.image, buffer, c.size)) << c.size;
        // The last byte must be NUL even behind a shorter title: with size 40, "A plan" ends at
        // byte 6 and byte 39 is still set.
        EXPECT_EQ(buffer[c.size - 1], '\0') << c.size;
        EXPECT_EQ(std::string(buffer), c.expected) << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << c.size;  // nothing written past the buffer
    }
    char one;
    // No room even for the NUL, so the call has to fail and not write a terminator.
    EXPECT_FALSE(module.GetImageTitle(1, &one, 0));
}

TEST_F(ImageModuleTest, TheBuilderRefusesWhatTheReaderCouldNotShow)
{
    // Reading the lines already refuses these: a cut-off picture, a file that is not there, verse
    // 99 of a chapter of 31, and a line with three columns where four are needed.
    struct Case {
        const char* lines;
    } cases[] = {
        {"1.1.1\tbroken.png\tBroken\t\n"},
        {"1.1.1\tmissing.png\tNone\t\n"},
        {"1.1.99\tmap.png\tPast the chapter\t\n"},
        {"1.1.1\tmap.png\tno description column\n"},
    };
    for (const Case& c : cases) {
        ImageModuleInput input;
        std::string error;
        EXPECT_FALSE(Read(c.lines, &input, &error)) << c.lines;
        EXPECT_FALSE(error.empty()) << c.lines;
    }
    ImageModuleInput input;
    std::string error;
    // This title has 37 characters for a field of 32 bytes. The reader accepts it, which is
    // asserted, and the build is the step that refuses it.
    ASSERT_TRUE(Read("1.1.1\tmap.png\tA title much longer than its field is\t\n", &input, &error)) << error;
    PdbContents contents;
    EXPECT_FALSE(BuildImageModule(input, &contents, &error));
}

// Sections broken one fault at a time: faults the load sees give status 100, faults in an
// image's records make only that image's operations fail.
TEST_F(ImageModuleTest, BrokenSectionsAndPicturesGiveNothing)
{
    const PdbContents intact = Built();
    // Overwriting records with this keeps the numbers of the records behind them, so a case
    // removes one section and leaves the others in place.
    const ByteString filler = {0, 6, 0, 0, 0, 23};
    // The information section and the verse-to-image index are required and their absence fails
    // the load. The images section may be missing: the module opens and its image operations fail.
    struct Case {
        const char* name;
        std::function<void(Records&)> breakIt;
        std::uint16_t status;
        std::function<bool(CImageModule&)> holds;  // checked on an open module
    } cases[] = {
        {"images header of 12 bytes", [](Records& r) { WriteBigEndian16(&r[kImagesHeader][0], 12); },
         kModuleMalformed, nullptr},
        {"images header shorter than it says", [](Records& r) { r[kImagesHeader].resize(10); }, kModuleMalformed,
         nullptr},
        {"images counting records past the file", [](Records& r) { WriteBigEndian16(&r[kImagesHeader][2], 9); },
         kModuleMalformed, nullptr},
        {"no verse-to-image index",
         [&](Records& r) {
             r[kIndexHeader] = filler;
             r[kIndexHeader + 1] = filler;
         },
         kModuleMalformed, nullptr},
        {"no information section",
         [&](Records& r) {
             r[1] = filler;
             r[2] = filler;
             r[3] = filler;
         },
         kModuleMalformed, nullptr},
        {"no images section: the image operations fail",
         [&](Records& r) { r.resize(kImagesHeader); }, kModuleOpen,
         [](CImageModule& m) {
             // The values start at 1 so that the zeros checked below prove that GetImagesInfo
             // wrote them.
             std::uint16_t words[2], depth = 1, density = 1;
             std::uint32_t size = 1;
             char title[8];
             m.GetImagesInfo(&depth, &size, &density);
             return !m.GetImageSize(0, words) && !m.GetImageTitle(0, title, 8) && !m.GetImageDescription(0) &&
                    !m.LoadImage(0, nullptr) && depth == 0 && size == 0 && density == 0;
         }},
        {"an odd record count: the half image is none",
         [](Records& r) {
             // Three images count six records. With five counted and the last one dropped, two
             // whole pairs remain: image 1 still works, and image 2, a picture without its
             // description record, must not exist.
             WriteBigEndian16(&r[kImagesHeader][2], 5);
             r.pop_back();
         },
         kModuleOpen, [](CImageModule& m) { std::uint16_t words[2]; return m.GetImageSize(1, words) && !m.GetImageSize(2, words); }},
        {"picture that is no whole PNG", [](Records& r) { r[kFirstPicture].resize(50); }, kModuleOpen,
         [](CImageModule& m) { return m.LoadImage(0, nullptr) == nullptr; }},
        {"picture record empty", [](Records& r) { r[kFirstPicture].clear(); }, kModuleOpen,
         [](CImageModule& m) { return m.LoadImage(0, nullptr) == nullptr; }},
        {"description record of 3 bytes", [](Records& r) { r[kFirstPicture + 1].resize(3); }, kModuleOpen,
         [](CImageModule& m) {
             // Three bytes cannot hold the two 16-bit sizes, so even the size fails.
             std::uint16_t words[2];
             char title[8];
             return !m.GetImageSize(0, words) && !m.GetImageTitle(0, title, 8) && !m.GetImageDescription(0);
         }},
        {"description record ending in the title field", [](Records& r) { r[kFirstPicture + 1].resize(20); },
         kModuleOpen,
         [](CImageModule& m) {
             // Twenty bytes hold the sizes but end inside the title field, which runs from 4 to
             // 35. The size can be read, while the title and the description behind it cannot.
             std::uint16_t words[2];
             char title[8];
             return m.GetImageSize(0, words) && !m.GetImageTitle(0, title, 8) && !m.GetImageDescription(0);
         }},
        {"description without its NUL", [](Records& r) { r[kFirstPicture + 1].pop_back(); }, kModuleOpen,
         [](CImageModule& m) { return m.GetImageDescription(0) == nullptr; }},
    };
    for (const Case& c : cases) {
        PdbContents broken = intact;
        c.breakIt(broken.records);
        const DatabaseIdentity identity = WriteDatabase("broken.pdb", broken);
        CImageModule module;
        EXPECT_EQ(module.Open(&identity, 0, 0), c.status == kModuleOpen) << c.name;
        EXPECT_EQ(module.Status(), c.status) << c.name;
        // The check needs an open module; a load that failed unexpectedly has already been
        // reported by the two lines above.
        if (c.holds && module.Status() == kModuleOpen) {
            EXPECT_TRUE(c.holds(module)) << c.name;
        }
    }
}

}  // namespace
