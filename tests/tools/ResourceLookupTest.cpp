// The resource calls over the table compiled from resources/test/test.rc: lookup by id,
// by name and by type without regard to case, exact bytes, string tables and extra tables.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "host/res/ResourceTesting.h"
#include "host/res/Resources.h"
#include "host/win/WinConstants.h"
#include "resources/test/test_ids.h"

namespace {

// Copies out the bytes behind a handle. A handle that locks to null gives an empty vector, so a
// failed lookup can be passed straight in and shows up as a mismatch; a missing resource and an
// empty one look alike here.
std::vector<unsigned char> BytesOf(HRSRC found)
{
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(HMODULE(), found)));
    if (!data)
        return {};
    return std::vector<unsigned char>(data, data + SizeofResource(HMODULE(), found));
}

std::vector<unsigned char> FileBytes(const std::string& name)
{
    std::ifstream in(std::string(TEST_RESOURCES_DIR) + "/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string LoadString(UINT id, int bufferMax = 256)
{
    std::vector<char16_t> buffer(static_cast<std::size_t>(bufferMax) + 1, u'#');
    int length = LoadStringW(HINSTANCE(), id, buffer.data(), bufferMax);
    if (length == 0)
        return u"<none>";
    EXPECT_EQ(buffer[static_cast<std::size_t>(length)], 0);
    return std::u16string(buffer.data(), static_cast<std::size_t>(length));
}

TEST(ResourceLookup, FindsDialogsByIdAndByNameInTheProgramModuleOnly)
{
    EXPECT_TRUE(FindResourceW(HMODULE(), MAKEINTRESOURCEW(IDD_PIXELS), RT_DIALOG()));
    EXPECT_TRUE(FindResourceW(HMODULE(1u), MAKEINTRESOURCEW(IDD_PIXELS), RT_DIALOG()));
    EXPECT_FALSE(FindResourceW(HMODULE(7u), MAKEINTRESOURCEW(IDD_PIXELS), RT_DIALOG()));
    EXPECT_FALSE(FindResourceW(HMODULE(), MAKEINTRESOURCEW(IDD_PIXELS), RT_MENU()));
    EXPECT_FALSE(FindResourceW(HMODULE(), MAKEINTRESOURCEW(4242), RT_DIALOG()));

    HRSRC byName = FindResourceW(HMODULE(), u"CUSTOMALERTDIALOGFORM", RT_DIALOG());
    ASSERT_TRUE(byName);
    EXPECT_EQ(FindResourceW(HMODULE(), u"customAlertDialogForm", RT_DIALOG()), byName);
    // A leading part of a stored name is not enough; the whole name has to match.
    EXPECT_FALSE(FindResourceW(HMODULE(), u"CUSTOMALERTDIALOG", RT_DIALOG()));
    // A string name never matches an integer id and the other way round.
    EXPECT_FALSE(FindResourceW(HMODULE(), u"100", RT_DIALOG()));
    EXPECT_NE(FindResourceW(HMODULE(), MAKEINTRESOURCEW(IDD_PIXELS), RT_DIALOG()), byName);
}

TEST(ResourceLookup, HandlesOfUnknownResourcesGiveNothing)
{
    EXPECT_EQ(LockResource(LoadResource(HMODULE(), HRSRC())), nullptr);
    EXPECT_EQ(SizeofResource(HMODULE(), HRSRC(12345u)), 0u);
    EXPECT_EQ(LockResource(HGLOBAL(0x5253FFFFu)), nullptr);
    EXPECT_EQ(FreeResource(HGLOBAL()), FALSE);
}

// The style sheet's data file uses every command of the data format.
TEST(ResourceLookup, TypedResourceFoundWithTypeInAnyCaseHasExactBytes)
{
    HRSRC sheet = FindResourceW(HMODULE(), MAKEINTRESOURCEW(1), u"STYS");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(FindResourceW(HMODULE(), MAKEINTRESOURCEW(1), u"stys"), sheet);
    EXPECT_EQ(FindResourceW(HMODULE(), MAKEINTRESOURCEW(1), u"StYs"), sheet);
    // The bytes follow the data file's commands with nothing between them, so one wrong width
    // shifts all the rest. The byte order shows in the values: 09 08 is 0x0809 as u16le, and FF FE
    // is -2 as i16be.
    std::vector<unsigned char> expected = {
        'S', 'T', 'Y', 'S',                    // fourcc
        0x00, 0x01, 0x02, 0x03,                // u16be 1 0x0203
        0x04, 0x05, 0x06, 0x07,                // u32be
        0xFF, 0xFE,                            // i16be -2
        0xFF, 0xFF, 0xFF, 0xFD,                // i32be -3
        0x09, 0x08,                            // u16le
        0x0D, 0x0C, 0x0B, 0x0A,                // u32le
        0x80, 0x7F,                            // i8 -128, 127
        200,                                   // u8 SHEET_MARK
        'a', 'b', '\n',                        // str
        'c', 0,                                // strz
        0xE9, 0x00, 0x00, 0x00,                // utf16z "é"
        0x00, 0xFF, 0x10, 0xA0, 0xB1,          // hex
        0x7F, 0x7F, 0x7F,                      // fill
        0x00, 0x01, 0xFE, 0xFF, 0x80,          // file "raw.bin"
    };
    EXPECT_EQ(BytesOf(sheet), expected);
}

TEST(ResourceLookup, TextMenuBarRawAndBitmapResources)
{
    // A TSTR text stored under the code's spelling 'tSTR'.
    std::vector<unsigned char> text = BytesOf(FindResourceW(HMODULE(), MAKEINTRESOURCEW(2), u"TSTR"));
    // The length is given because the stored bytes include a NUL at the end: 8 characters, the
    // form feed, 7 more and the NUL make 17.
    EXPECT_EQ(std::string(text.begin(), text.end()), std::string("Tap here\fto read\0", 17));

    std::vector<unsigned char> bar = BytesOf(FindResourceW(HMODULE(), MAKEINTRESOURCEW(IDM_MAIN), RT_RCDATA()));
    std::vector<WORD> words(bar.size() / 2);
    std::memcpy(words.data(), bar.data(), words.size() * 2);
    EXPECT_EQ(bar.size(), 18u);
    EXPECT_EQ(words, (std::vector<WORD>{9000, 1, 65534, 9001, 4, 24, 32813, 0, 0}));

    EXPECT_EQ(BytesOf(FindResourceW(HMODULE(), MAKEINTRESOURCEW(7), u"tlbr")), FileBytes("data/raw.bin"));
    std::vector<unsigned char> png = BytesOf(FindResourceW(HMODULE(), MAKEINTRESOURCEW(IDB_PATTERN), RT_BITMAP()));
    EXPECT_EQ(png, FileBytes("data/pattern.png"));
    // A failed lookup and an unreadable file would both give empty vectors and compare equal; this
    // rules that out.
    EXPECT_FALSE(png.empty());
}

TEST(ResourceLookup, MenuTemplateLayout)
{
    std::vector<unsigned char> menu = BytesOf(FindResourceW(HMODULE(), MAKEINTRESOURCEW(IDM_MAIN), RT_MENU()));
    std::vector<WORD> expected = {0, 0};  // header: version, size
    // Each field of the template is a 16-bit unit, so a text is added one unit per character, with
    // a 0 after it and no padding before the next entry.
    auto text = [&](std::u16string s) {
        expected.insert(expected.end(), s.begin(), s.end());
        expected.push_back(0);
    };
    // A popup entry is its flags and then its text, with no id; an item has its id between the
    // two. The entries that follow belong to the popup until one carries 0x0080.
    expected.push_back(0x0010);  // MF_POPUP
    text(u"&File");
    expected.insert(expected.end(), {0x0000, 9001});
    text(u"&Open");
    expected.insert(expected.end(), {0x0000, 0});  // separator: id 0, empty text
    text(u"");
    expected.insert(expected.end(), {0x0001 | 0x0080, 9002});  // GRAYED, last of its popup
    text(u"&Save");
    expected.push_back(0x0010 | 0x0080);  // last popup of the bar
    text(u"View");
    // Checked, grayed and, as the only item of its popup, also the last: 0x0089.
    expected.insert(expected.end(), {0x0008 | 0x0001 | 0x0080, 9003});
    text(u"Wrap");
    // Has to stop the test on a mismatch: the copy below writes menu.size() bytes into a vector
    // sized by expected.
    ASSERT_EQ(menu.size(), expected.size() * 2);
    std::vector<WORD> words(expected.size());
    std::memcpy(words.data(), menu.data(), menu.size());
    EXPECT_EQ(words, expected);
}

TEST(ResourceLookup, LoadStringFindsStringsAcrossBlocks)
{
    struct Case {
        UINT id;
        std::u16string text;
    };
    // An id lies in block id / 16 + 1 at place id % 16, so 15 and 16 are in different blocks and
    // 100 is place 4 of block 7. The id 70000 does not fit in 16 bits and must find nothing, not
    // the string of a cut-down id.
    const Case cases[] = {
        {IDS_FIRST, u"About..."},
        {IDS_POPUP, u"_popup_"},
        {32794, u"Explorer"},
        {0, u"zero"},      // first place of block 1
        {15, u"fifteen"},  // last place of block 1
        {16, u"sixteen"},  // first place of block 2
        {100, u"Gr\u03B5ek \"q\" \\"},
        {IDS_EMPTY_NEIGHBOUR, u"<none>"},  // an empty place of a block that exists
        {1, u"<none>"},
        {5000, u"<none>"},  // no such block
        {70000, u"<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadString(c.id), c.text) << c.id;
}

TEST(ResourceLookup, LoadStringCutsToTheBufferOrHandsOutTheStoredText)
{
    // The size counts the ending 0, so 4 leaves room for three of the eight characters.
    EXPECT_EQ(LoadString(IDS_FIRST, 4), u"Abo");
    EXPECT_EQ(LoadString(IDS_FIRST, 1), u"<none>");  // room for the 0 only
    char16_t unused[4] = {};
    EXPECT_EQ(LoadStringW(HINSTANCE(), IDS_FIRST, nullptr, 4), 0);
    EXPECT_EQ(LoadStringW(HINSTANCE(), IDS_FIRST, unused, -1), 0);

    LPCWSTR stored = nullptr;
    // A size of 0 asks for the address of the stored text; the call writes that pointer where the
    // buffer would be, hence the cast. Stored strings have their length in front and no 0 of their
    // own behind, so the returned length is what bounds the reading.
    int length = LoadStringW(HINSTANCE(), IDS_FIRST, reinterpret_cast<LPWSTR>(&stored), 0);
    ASSERT_EQ(length, 8);
    EXPECT_EQ(std::u16string(stored, 8), u"About...");
}

TEST(ResourceLookup, MalformedStringBlocksGiveNoString)
{
    host::res::ExtraResources extra;
    // Block 300 (ids 4784..4799): place 0 claims 5 units but 2 follow.
    extra.Add(RT_STRING(), MAKEINTRESOURCEW(300), {5, 0, 'a', 0, 'b', 0});
    // Block 301: place 0 is "x", then the block ends before place 1's length.
    extra.Add(RT_STRING(), MAKEINTRESOURCEW(301), {1, 0, 'x', 0, 0});
    // Block 300 starts at id (300 - 1) * 16 = 4784. The place after the broken one fails too,
    // since a place is reached by stepping over the lengths before it.
    EXPECT_EQ(LoadString(299 * 16), u"<none>");
    EXPECT_EQ(LoadString(299 * 16 + 1), u"<none>");
    // A string that lies whole before the break is still found; place 1 has a single byte left
    // where its two-byte length should be.
    EXPECT_EQ(LoadString(300 * 16), u"x");
    EXPECT_EQ(LoadString(300 * 16 + 1), u"<none>");
}

TEST(ResourceLookup, ExtraTableStandsInWhileItLives)
{
    HRSRC programSheet = FindResourceW(HMODULE(), MAKEINTRESOURCEW(1), u"STYS");
    HRSRC extraSheet;
    {
        host::res::ExtraResources extra;
        // Same type and id as an entry of the program's table, which this one then hides. The type
        // is added in lower case and looked up in upper case.
        extra.Add(u"stys", MAKEINTRESOURCEW(1), {1, 2, 3});
        extra.Add(RT_DIALOG(), u"TestOnly", {9});
        extraSheet = FindResourceW(HMODULE(), MAKEINTRESOURCEW(1), u"STYS");
        EXPECT_NE(extraSheet, programSheet);
        EXPECT_EQ(BytesOf(extraSheet), (std::vector<unsigned char>{1, 2, 3}));
        EXPECT_TRUE(FindResourceW(HMODULE(), u"testonly", RT_DIALOG()));
    }
    // A handle kept beyond its table's life must give null and size 0, not the address of bytes
    // that are gone.
    EXPECT_EQ(LockResource(LoadResource(HMODULE(), extraSheet)), nullptr);
    EXPECT_EQ(SizeofResource(HMODULE(), extraSheet), 0u);
    EXPECT_FALSE(FindResourceW(HMODULE(), u"TestOnly", RT_DIALOG()));
    EXPECT_EQ(FindResourceW(HMODULE(), MAKEINTRESOURCEW(1), u"STYS"), programSheet);
}

TEST(ResourceLookup, ResourceDataSizeCountsToTheResourceEnd)
{
    HRSRC found = FindResourceW(HMODULE(), MAKEINTRESOURCEW(IDD_PIXELS), RT_DIALOG());
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(HMODULE(), found)));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(host::res::ResourceDataSize(data), SizeofResource(HMODULE(), found));
    EXPECT_EQ(host::res::ResourceDataSize(data + 10), SizeofResource(HMODULE(), found) - 10);
    int elsewhere = 0;
    // An address that lies in no resource gives the largest size_t, not 0.
    EXPECT_EQ(host::res::ResourceDataSize(&elsewhere), std::numeric_limits<std::size_t>::max());
}

}  // namespace
