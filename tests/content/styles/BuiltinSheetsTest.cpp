// The program's STYS resources: every sheet loads with its name and count, converts from
// big-endian into sensible styles, and serves every entry the formatters ask for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PAL/system/ResourceAccess.h"
#include "content/styles/StyleSheetManager.h"
#include "content/styles/TextStyle.h"
#include "host/res/ResourceTesting.h"

namespace {

// Checks the built-in style sheets 1 to 10 from the raw resource up to the converted TextStyle. A
// table of expected ids, names and counts drives the first two tests, and a shared helper fetches
// a sheet's stored records and converts them one by one, so later tests can compare native fields.
// The remaining tests pin the exact rows of sheet 1, the stored byte order, the link entries, and
// the answer for resources whose size and count disagree. The pointers a manager hands out are
// read while that manager is still alive.
struct SheetCase {
    u16 id;
    const char* name;
    u16 count;
    // The highest entry a formatter of the program reads from the sheet.
    u16 highestEntryRead;
};

// The count in every row is one more than the highest entry read (8 and 7, 17 and 16), so no sheet
// has an entry to spare: dropping a single record breaks a formatter's lookup.
const SheetCase kSheets[] = {
    {1, "bible_default", 8, 7},          {2, "hgdict_default", 17, 16},
    {3, "about_default", 7, 6},          {4, "popup_default", 5, 4},
    {5, "commentary_default", 11, 10},   {6, "concordance_default", 4, 3},
    {7, "explorer_default", 7, 6},       {8, "bacoutofdict_default", 3, 2},
    {9, "bacbiblestandartdict_default", 11, 10}, {10, "bacquarvedict_dictionary", 19, 18},
};

// Returns native-order copies, so the result outlives the manager's records. A sheet that is not
// served gives an empty vector and no failure here, so callers have to check the size before they
// index.
std::vector<TextStyle> ConvertedSheet(CStyleSheetManager& manager, u16 id)
{
    u16 count = 0;
    const u8* records = manager.GetStyles(id, 1, &count);
    // A null answer gives zero styles whatever the count says, which keeps the loop below from
    // reading through the null pointer.
    std::vector<TextStyle> styles(records ? count : 0);
    // Stepping by sizeof(TextStyle) relies on the struct having exactly the stored record size of
    // 78 bytes. Padding in the struct would shift every entry after the first.
    for (u16 i = 0; i < styles.size(); ++i)
        ConvertTextStyle(records + i * sizeof(TextStyle), &styles[i]);
    return styles;
}

TEST(BuiltinSheets, EverySheetLoadsWithItsNameAndCount)
{
    CStyleSheetManager manager;
    for (const SheetCase& sheet : kSheets) {
        u16 count = 0;
        const u8* records = manager.GetStyles(sheet.id, 1, &count);
        ASSERT_NE(records, nullptr) << sheet.name;
        EXPECT_EQ(count, sheet.count) << sheet.name;
        EXPECT_GT(count, sheet.highestEntryRead) << sheet.name;
        u32 handle = 0;
        // Reads the same resource past the manager. The next check then shows that GetStyles
        // returns a pointer into the resource data, just behind the 34-byte header, and not a
        // copy.
        const auto* resource = static_cast<const u8*>(DmGetResource(kStyleSheetResourceType, sheet.id, &handle));
        ASSERT_EQ(records, resource + 34) << sheet.name;
        // The name field is 32 bytes and the length is bounded by it, so a name that fills the
        // field without a NUL does not run on into the count.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(resource), strnlen(reinterpret_cast<const char*>(resource), 32)),
                  sheet.name);
        // The size must match exactly, so trailing bytes fail as well: sheet 1 with 8 entries is
        // 34 + 8 * 78 = 658 bytes.
        EXPECT_EQ(GetResourceSize(handle), 34u + 78u * sheet.count) << sheet.name;
    }
    for (u16 missing : {0, 11, 12})
        EXPECT_EQ(manager.GetStyles(missing, 1), nullptr) << missing;
}

// What the text view can take: presence words are flags, fields within their ranges.
TEST(BuiltinSheets, EveryEntryIsASensibleStyle)
{
    CStyleSheetManager manager;
    for (const SheetCase& sheet : kSheets) {
        std::vector<TextStyle> styles = ConvertedSheet(manager, sheet.id);
        for (std::size_t i = 0; i < styles.size(); ++i) {
            const TextStyle& s = styles[i];
            std::string where = std::string(sheet.name) + " entry " + std::to_string(i);
            // A presence word that missed its conversion fails here on a little-endian host, since
            // a stored 1 would read as 0x0100, or 256.
            for (u16 presence : {s.characterGroupPresent, s.textColourPresent, s.backColourPresent, s.fontGroupPresent,
                                 s.underlineGroupPresent, s.underlineColourPresent, s.paragraphGroupPresent,
                                 s.paragraphColourPresent, s.extraGroupPresent, s.marginGroupPresent})
                EXPECT_LE(presence, 1) << where;
            // Combining the four colours with OR covers them in one check, because the result
            // passes 0xFFFFFF exactly when at least one of them has a bit in its top byte.
            EXPECT_LE(s.textColour | s.backColour | s.underlineColour | s.paragraphColour, 0xFFFFFFu) << where;
            EXPECT_LE(s.fontFamily, 12) << where;
            EXPECT_LE(s.sizeStep, 4) << where;
            // The flags word holds an operation and the value bits it applies: 0x1002 is the set
            // operation with bold. A word of 0 is accepted too, for entries that leave the flags
            // alone.
            u16 operation = s.fontFlags & kFontFlagsOperationMask;
            EXPECT_TRUE(s.fontFlags == 0 || operation == kFontFlagsSet || operation == kFontFlagsOr) << where;
            EXPECT_LE(s.fontFlags & kFontFlagsValueMask, kFontFlagItalic | kFontFlagBold) << where;
            EXPECT_LE(s.underlineLines, 3) << where;
            EXPECT_LE(s.alignment, 2) << where;
            // The group words gate what follows them: nothing is set behind an absent group.
            if (!s.characterGroupPresent) {
                EXPECT_FALSE(s.textColourPresent || s.fontGroupPresent || s.underlineGroupPresent) << where;
            }
            if (!s.paragraphGroupPresent) {
                EXPECT_FALSE(s.paragraphColourPresent || s.marginGroupPresent || s.alignment) << where;
            }
        }
        // Entry 0 is the base style: it sets the font and the text colour.
        ASSERT_FALSE(styles.empty());
        EXPECT_TRUE(styles[0].characterGroupPresent && styles[0].fontGroupPresent && styles[0].textColourPresent)
            << sheet.name;
        // Equality with the bare operation means the base style sets the flags to neither italic
        // nor bold, so it starts from plain text.
        EXPECT_EQ(styles[0].fontFlags, kFontFlagsSet) << sheet.name;
    }
}

// The expected rows are literal values, so a change to sheet 1 has to be made here as well.
TEST(BuiltinSheets, BibleSheetAsItsRowsSay)
{
    // Entries 4 and 5 have no colour and no paragraph part. Their flags 0x2001 and 0x2002 add
    // italic or bold to the style already in force.
    struct Row {
        u16 textColourPresent;
        u32 textColour;
        u16 fontFamily, sizeStep, fontFlags;
        u16 paragraph;
        u16 alignment;
        i16 left, right, indent;
    } rows[] = {
        {1, 0x000000, 1, 4, 0x1000, 0, 0, 0, 0, 0},
        {1, 0x00009D, 1, 3, 0x1001, 1, 2, 3, 3, 0},
        {1, 0x23238F, 1, 3, 0x1002, 1, 1, 2, 2, 0},
        {1, 0x000000, 1, 3, 0x1000, 1, 1, 5, 3, 0},
        {0, 0, 0, 0, 0x2001, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0x2002, 0, 0, 0, 0, 0},
        {1, 0xFF0000, 1, 3, 0x1000, 1, 1, 5, 3, 0},
        {1, 0x0000FF, 1, 2, 0x1000, 1, 1, 5, 1, 0},
    };
    CStyleSheetManager manager;
    std::vector<TextStyle> styles = ConvertedSheet(manager, 1);
    // The loop indexes the rows by the sheet's own size, so a longer sheet would read past the
    // array if this did not stop the test.
    ASSERT_EQ(styles.size(), std::size(rows));
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const TextStyle& s = styles[i];
        const Row& r = rows[i];
        EXPECT_EQ(s.textColourPresent, r.textColourPresent) << i;
        EXPECT_EQ(s.textColour, r.textColour) << i;
        // Holds for entries 4 and 5 too: their font group is present for its flags, while family
        // and size step stay 0.
        EXPECT_EQ(s.fontGroupPresent, 1) << i;
        EXPECT_EQ(s.fontFamily, r.fontFamily) << i;
        EXPECT_EQ(s.sizeStep, r.sizeStep) << i;
        EXPECT_EQ(s.fontFlags, r.fontFlags) << i;
        EXPECT_EQ(s.paragraphGroupPresent, r.paragraph) << i;
        EXPECT_EQ(s.alignment, r.alignment) << i;
        EXPECT_EQ(s.leftMargin, r.left) << i;
        EXPECT_EQ(s.rightMargin, r.right) << i;
        EXPECT_EQ(s.firstLineIndent, r.indent) << i;
        if (r.paragraph) {
            EXPECT_TRUE(s.lineFeedPresent && !s.lineFeedAsSpace) << i;
            EXPECT_TRUE(s.extraGroupPresent && s.firstExtraPresent && s.secondExtraPresent) << i;
        }
    }
    // Entry 3 sets the white back and paragraph colour; entry 7 is the shown marker, raised.
    EXPECT_TRUE(styles[3].backColourPresent && styles[3].backColour == 0xFFFFFF);
    EXPECT_TRUE(styles[3].paragraphColourPresent && styles[3].paragraphColour == 0xFFFFFF);
    EXPECT_TRUE(styles[7].hiddenPresent && !styles[7].hidden);
    EXPECT_TRUE(styles[7].risePresent);
    EXPECT_EQ(styles[7].rise, -4);
    for (int i : {0, 1, 2, 3, 6})
        EXPECT_FALSE(styles[i].hiddenPresent) << i;
}

// Looks at the bytes before any conversion. GetStyles serves records in stored order, and turning
// them to native order is left to the caller.
TEST(BuiltinSheets, StoredBigEndian)
{
    CStyleSheetManager manager;
    const u8* entry7 = manager.GetStyles(1, 1) + 7 * 78;
    // Text colour present (offset 4) and the colour 0x0000FF (offset 6), high byte first.
    const u8 textColour[] = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF};
    EXPECT_EQ(std::memcmp(entry7 + 4, textColour, sizeof textColour), 0);
    // Bytes 24 and 25 are the rise's presence and its value, single bytes without a byte order.
    // 0xFC as a signed byte is 252 - 256 = -4, the rise the converted entry shows.
    EXPECT_EQ(entry7[24], 0x01);
    EXPECT_EQ(entry7[25], 0xFC);
}

TEST(BuiltinSheets, ConcordanceHangingIndentAndLinkStyles)
{
    CStyleSheetManager manager;
    std::vector<TextStyle> concordance = ConvertedSheet(manager, 6);
    ASSERT_EQ(concordance.size(), 4u);
    // With a left margin of 8 and an indent of -4, the first line starts at 4 and the following
    // lines at 8.
    EXPECT_EQ(concordance[0].leftMargin, 8);
    EXPECT_EQ(concordance[0].rightMargin, 0);
    EXPECT_EQ(concordance[0].firstLineIndent, -4);
    EXPECT_TRUE(concordance[0].lineFeedPresent && concordance[0].lineFeedAsSpace);
    // Links: the concordance's r, the popup's r, the commentary's c and r.
    for (auto [sheet, entry] : {std::pair{6, 3}, {4, 4}, {5, 4}, {3, 5}, {8, 2}, {9, 4}, {10, 6}, {10, 16}}) {
        // The checked at() throws if a sheet is missing or too short, so the test fails instead of
        // reading past the vector.
        TextStyle link = ConvertedSheet(manager, static_cast<u16>(sheet)).at(static_cast<std::size_t>(entry));
        EXPECT_TRUE(link.textColourPresent && link.textColour == 0x0000FF) << sheet << "/" << entry;
        EXPECT_TRUE(link.underlineGroupPresent && link.underlineLines == 2) << sheet << "/" << entry;
    }
}

TEST(BuiltinSheets, MalformedResourceIsNoSheet)
{
    std::vector<unsigned char> header(34, 0);
    // The count is the big-endian word in the last two header bytes, so byte 33 is its low half.
    header[33] = 2;  // two entries announced
    std::vector<unsigned char> oneEntry = header;
    // 34 + 78 = 112 bytes, while the two announced entries would need 34 + 156 = 190.
    oneEntry.resize(34 + 78);
    std::vector<unsigned char> empty = header;
    empty[33] = 0;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool served;
    } cases[] = {
        {"fewer records than the count", oneEntry, false},
        {"shorter than the header", std::vector<unsigned char>(20, 0), false},
        {"no records and a count of 0", empty, true},
    };
    for (const Case& c : cases) {
        // A test table registered later stands in for the program's resources.
        host::res::ExtraResources extra;
        // Sheet 11 has no built-in resource, so an answer can come from nowhere but this entry.
        extra.Add(u"STYS", MAKEINTRESOURCEW(11), c.bytes);
        CStyleSheetManager manager;
        // Starts at a value no case expects, which shows that GetStyles writes the count even when
        // it returns null.
        u16 count = 9;
        // A sheet with a count of 0 is still served, so a non-null answer does not promise that
        // there is an entry to read.
        EXPECT_EQ(manager.GetStyles(11, 1, &count) != nullptr, c.served) << c.what;
        EXPECT_EQ(count, 0) << c.what;
    }
}

}  // namespace
