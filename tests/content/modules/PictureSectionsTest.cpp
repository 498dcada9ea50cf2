// The picture sections of dictionaries and lexicons, read by a small module kind of this test
// that holds only them: pictures by stored id, logos by number and variant, the work's name and
// code, and PNG bytes that do not decode refused without a picture.
#include <cstring>

#include "../../host/display/PngFixtures.h"
#include "ModuleFixture.h"
#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/ContentModule.h"
#include "content/modules/IdentitySection.h"
#include "content/modules/PictureSection.h"
#include "host/image/Picture.h"

namespace {

class CPictureTestModule final : public CContentModule {
public:
    CPictureTestModule() : m_pictures(this), m_identity(this) {}
    ~CPictureTestModule() { Close(); }

    bool Load() override
    {
        return LoadSections([this](std::uint16_t tag, std::uint16_t& record) {
            switch (tag) {
            case CPictureSection::kTag:
                return m_pictures.Load(record);
            case IdentitySection::kTag:
                return m_identity.Load(record);
            default:
                return false;
            }
        });
    }
    void Clear() override
    {
        m_pictures.Clear();
        m_identity.Clear();
    }

    CPictureSection m_pictures;
    IdentitySection m_identity;
};

// A grey picture of the given size whose every pixel has the value `shade`.
ByteString GreyPng(int width, int height, std::uint8_t shade)
{
    test_png::PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = 0;
    spec.rows.assign(std::size_t(width) * std::size_t(height), shade);
    return test_png::Encode(spec);
}

ByteString Header(std::uint16_t size, std::uint16_t count, std::uint16_t tag)
{
    ByteString header(size, 0);
    WriteBigEndian16(&header[0], size);
    WriteBigEndian16(&header[2], count);
    WriteBigEndian16(&header[4], tag);
    return header;
}

ByteString Cut(ByteString bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

ByteString WithId(std::uint8_t low, std::uint8_t high, const ByteString& png)
{
    ByteString record = {low, high};
    record.insert(record.end(), png.begin(), png.end());
    return record;
}

class PictureSectionsTest : public ModuleFixture {
protected:
    DatabaseIdentity Write(const std::vector<ByteString>& sections) const
    {
        PdbContents contents;
        contents.type = FourCC("Test");
        contents.creator = FourCC("VORa");
        contents.records.push_back({0, 2});
        contents.records.insert(contents.records.end(), sections.begin(), sections.end());
        return WriteDatabase("pictures.pdb", contents);
    }
};

TEST_F(PictureSectionsTest, PicturesAreFoundByTheirStoredIdAndListed)
{
    const ByteString picture = GreyPng(5, 3, 0x80);
    const ByteString broken = Cut(picture, 40);
    // Groups whose first records are 2 bytes (no picture), id 0x1234 with a picture, 2 bytes,
    // then id 7 with bytes that are no whole PNG; the other two records of a group are not read.
    const DatabaseIdentity identity = Write({Header(6, 12, CPictureSection::kTag),
                                             {1, 0}, {9}, {9},
                                             WithId(0x34, 0x12, picture), {9}, {9},
                                             {2, 0}, {9}, {9},
                                             WithId(7, 0, broken), {9}, {9}});
    CPictureTestModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    CPictureProvider& pictures = module.m_pictures;

    std::uint16_t count = 0;
    auto* list = static_cast<PictureListEntry*>(pictures.ListPictures(&count));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(count, 2);  // the 2-byte groups hold none
    EXPECT_EQ(list[0].id, 0x1234u);
    EXPECT_EQ(list[0].section, &module.m_pictures);
    EXPECT_EQ(list[1].id, 7u);
    MemBlockFree(list);

    const std::uint32_t found = 0x1234;
    PictureHolder* out = nullptr;
    PictureHolder* holder = pictures.GetPicture(&found, &out);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(out, holder);
    ASSERT_NE(holder->image, nullptr);
    EXPECT_EQ(holder->image->Width(), 5);
    EXPECT_EQ(holder->image->Height(), 3);
    EXPECT_EQ(holder->image->Pixels()[14], 0xFF808080u);
    EXPECT_EQ(holder->attached, nullptr);
    ASSERT_NE(holder->bytes, nullptr);
    EXPECT_EQ(MemBlockSize(holder->bytes), picture.size());
    pictures.FreePicture(holder);

    for (const std::uint32_t id : {7u, 0x3412u, 0u}) {  // broken, bytes swapped, no such id
        out = reinterpret_cast<PictureHolder*>(1);
        EXPECT_EQ(pictures.GetPicture(&id, &out), nullptr) << id;
        EXPECT_EQ(out, nullptr) << id;
    }
    pictures.FreePicture(nullptr);
}

TEST_F(PictureSectionsTest, LogosByNumberAndVariantAndTheWorksNames)
{
    // Two logos of nine records each: variant v of logo n at record 3 x (3n + v), a picture
    // as wide as its record number; the records between are not read.
    std::vector<ByteString> sections;
    ByteString identityHeader = Header(46, 18, IdentitySection::kTag);
    std::memset(&identityHeader[6], 'N', 32);  // a name that fills its field without a NUL
    std::memcpy(&identityHeader[38], "STRG\0\0\0\0", 8);
    sections.push_back(identityHeader);
    for (int r = 0; r < 18; ++r)
        sections.push_back(r % 3 == 0 ? GreyPng(r + 1, 1, 0x10) : ByteString{0xEE});
    sections[1 + 12] = ByteString{1, 2, 3};  // logo 1, variant 1: no PNG
    const DatabaseIdentity identity = Write(sections);
    CPictureTestModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    IdentitySection& section = module.m_identity;
    EXPECT_EQ(std::string(section.GetText(true)), std::string(31, 'N'));
    EXPECT_STREQ(section.GetText(false), "STRG");

    struct Case {
        std::uint16_t logo, variant;
        int width;  // 0: no logo
    } cases[] = {
        {0, 0, 1}, {0, 2, 7}, {1, 0, 10}, {1, 2, 16},  // logo 1, variant 2 is record first + 15
        {1, 1, 0},                                     // bytes that do not decode
        {2, 0, 0},                                     // logo equal to the count
        {0, 3, 0},                                     // no fourth variant
    };
    for (const Case& c : cases) {
        const std::uint16_t which[2] = {c.logo, c.variant};
        PictureHolder* out = nullptr;
        PictureHolder* logo = section.GetLogo(which, &out);
        EXPECT_EQ(out, logo);
        if (c.width == 0) {
            EXPECT_EQ(logo, nullptr) << c.logo << "/" << c.variant;
            continue;
        }
        ASSERT_NE(logo, nullptr) << c.logo << "/" << c.variant;
        EXPECT_EQ(logo->image->Width(), c.width) << c.logo << "/" << c.variant;
        IdentitySection::FreeLogo(&logo);
        EXPECT_EQ(logo, nullptr);
    }

    // What a user attached to a logo goes with it.
    struct CountedAttachment : CPictureAttachment {
        explicit CountedAttachment(int* deleted) : m_deleted(deleted) {}
        ~CountedAttachment() override { ++*m_deleted; }
        int* m_deleted;
    };
    int deleted = 0;
    const std::uint16_t first[2] = {0, 0};
    PictureHolder* logo = section.GetLogo(first, nullptr);
    ASSERT_NE(logo, nullptr);
    logo->attached = new CountedAttachment(&deleted);
    IdentitySection::FreeLogo(&logo);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(logo, nullptr);
    IdentitySection::FreeLogo(&logo);  // null stays harmless
}

TEST_F(PictureSectionsTest, HeadersOfAnotherSizeFailTheLoad)
{
    struct Case {
        const char* name;
        std::vector<ByteString> sections;
        std::uint16_t status;
    } cases[] = {
        {"pictures, no groups", {Header(6, 0, CPictureSection::kTag)}, kModuleOpen},
        {"pictures header of 8 bytes", {Header(8, 0, CPictureSection::kTag)}, kModuleMalformed},
        {"identity header of 40 bytes", {Header(40, 0, IdentitySection::kTag)}, kModuleMalformed},
        {"identity header shorter than it says", {Cut(Header(46, 0, IdentitySection::kTag), 20)}, kModuleMalformed},
        {"pictures counting records past the file", {Header(6, 3, CPictureSection::kTag), {1, 0}}, kModuleMalformed},
    };
    for (const Case& c : cases) {
        const DatabaseIdentity identity = Write(c.sections);
        CPictureTestModule module;
        EXPECT_EQ(module.Open(&identity, 0, 0), c.status == kModuleOpen) << c.name;
        EXPECT_EQ(module.Status(), c.status) << c.name;
        if (c.status == kModuleOpen) {
            std::uint16_t count = 9;
            EXPECT_EQ(module.m_pictures.ListPictures(&count), nullptr) << c.name;
            EXPECT_EQ(count, 0) << c.name;
        }
    }
    // A module that never opened has neither pictures nor logos.
    CPictureTestModule closed;
    const std::uint32_t id = 1;
    const std::uint16_t logo[2] = {0, 0};
    EXPECT_EQ(closed.m_pictures.GetPicture(&id, nullptr), nullptr);
    EXPECT_EQ(closed.m_identity.GetLogo(logo, nullptr), nullptr);
    EXPECT_STREQ(closed.m_identity.GetText(true), "");
}

TEST(PictureHolder, BytesThatAreNoWholePngGiveNoPicture)
{
    const ByteString picture = GreyPng(4, 4, 0xFF);
    // Nothing, a cut signature, the header alone, image streams cut short.
    const std::size_t cuts[] = {0, 7, 33, 45, 55};
    for (const std::size_t size : cuts) {
        auto* bytes = static_cast<std::uint8_t*>(MemBlockNew(std::uint32_t(size)));
        if (size)
            std::memcpy(bytes, picture.data(), size);
        EXPECT_EQ(DecodePngPicture(bytes, std::uint32_t(size)), nullptr) << size;  // the block is freed
    }
    auto* bytes = static_cast<std::uint8_t*>(MemBlockNew(std::uint32_t(picture.size())));
    std::memcpy(bytes, picture.data(), picture.size());
    PictureHolder* holder = DecodePngPicture(bytes, std::uint32_t(picture.size()));
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->image->HasPixels());
    ReleasePicture(holder);
    ReleasePicture(nullptr);
}

}  // namespace
