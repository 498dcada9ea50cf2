// The byte tables of the TrueType families, the key table of faces and the logical-font
// records each request gets, and the ZELF records of the plain text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PAL/drawing/FontByteTables.h"
#include "PAL/drawing/FontResource.h"
#include "PAL/drawing/ResourceFonts.h"
#include "PAL/drawing/TrueTypeFaces.h"
#include "PAL/system/ResourceAccess.h"
#include "host/res/ResourceTesting.h"

namespace {

// Each table is indexed by the module's byte and yields a UTF-16 unit, where 0 means that the
// table has no character for that byte. In the Hebrew table 0xE0 gives 0x05D0, while the gap at
// 0xD9 gives 0. The `table` text only labels a failure.
TEST(FontByteTables, ModuleBytesOfTheEightBitEncodings)
{
    struct Case {
        const char* table;
        const u16* entries;
        u8 byte;
        u16 unit;
    } cases[] = {
        {"Hebrew alef", HebrewTable(), 0xE0, 0x05D0},
        {"Hebrew tav", HebrewTable(), 0xFA, 0x05EA},
        {"Hebrew sheva", HebrewTable(), 0xC0, 0x05B0},
        {"Hebrew yiddish digraph", HebrewTable(), 0xD4, 0x05F0},
        {"Hebrew gap", HebrewTable(), 0xD9, 0},
        {"Greek Alpha", GreekTable(), 0xC1, 0x0391},
        {"Greek omega with tonos", GreekTable(), 0xFE, 0x03CE},
        {"Greek reserved 0xD2", GreekTable(), 0xD2, 0},
        {"Greek 0xC0", GreekTable(), 0xC0, 0},
        {"Cyrillic A", CyrillicTable(), 0xC0, 0x0410},
        {"Cyrillic ya", CyrillicTable(), 0xFF, 0x044F},
        {"euro sign", CyrillicTable(), 0x80, 0x20AC},
        {"no-break space as space", HebrewTable(), 0xA0, 0x0020},
        {"unset punctuation", GreekTable(), 0x81, 0},
        {"control byte", GreekTable(), 0x1F, 0},
        {"delete", CyrillicTable(), 0x7F, 0},
        {"Latin symbol", LatinTable(), 0x01, 0x25CF},
        {"Latin C caron", LatinTable(), 0x0A, 0x010C},
        {"Latin stress mark", LatinTable(), 0x0F, 0x02C8},
        {"Latin left quote", LatinTable(), 0x91, 0x2018},
        {"Latin e acute", LatinTable(), 0xE9, 0x00E9},
        {"Latin letter the faces lack", LatinTable(), 0xD1, 0},
        {"Latin y diaeresis lacking", LatinTable(), 0xFF, 0},
        {"Latin e breve", LatinTable(), 0x14, 0x0115},
        {"Latin reversed comma", LatinTable(), 0x11, 0x201B},
        {"Latin i diaeresis acute", LatinTable(), 0x1F, 0x1E2F},
        {"Latin y circumflex in an unassigned byte", LatinTable(), 0x81, 0x0177},
        {"Latin control byte kept", LatinTable(), 0x0D, 0},
        {"Latin unassigned byte kept", LatinTable(), 0x8D, 0},
        {"upper case a", UpperCaseTable(), 'a', 'A'},
        {"upper case z", UpperCaseTable(), 'z', 'Z'},
        {"upper case keeps the rest to the code page", UpperCaseTable(), 'A', 0},
        {"polytonic 0x82", PolytonicGreekTable(), 0x82, 0x1FB1},
        {"polytonic alpha", PolytonicGreekTable(), 0x9E, 0x03B1},
        {"polytonic last", PolytonicGreekTable(), 0xFF, 0x1FB3},
        {"polytonic unmapped", PolytonicGreekTable(), 0x2A, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.entries[c.byte], c.unit) << c.table;
    // ASCII letters are themselves in the three encodings.
    for (const u16* table : {HebrewTable(), GreekTable(), CyrillicTable()})
        EXPECT_EQ(table[u8{'A'}], 'A');
}

// Walks all 256 entries, so a stray mapping anywhere fails. For 'c', 99 - 97 + 65 gives 67, which
// is 'C'; an upper-case letter has the entry 0, not itself.
TEST(FontByteTables, UpperCaseMapsOnlyTheLowerCaseLetters)
{
    const u16* table = UpperCaseTable();
    for (int b = 0; b < 256; ++b) {
        bool lower = b >= 'a' && b <= 'z';
        EXPECT_EQ(table[b], lower ? b - 'a' + 'A' : 0) << b;
    }
}

// Checks every family and variant pair inside the cache limits, so a key served by mistake fails
// as surely as a missing one. Family 0 gives nine keys, variants 1 to 9, and families 3, 4 and 6
// give one each. The total of 16 leaves four for the families from 8 up.
TEST(TrueTypeFaces, KeyTableServesSixteenKeys)
{
    int served = 0;
    for (u16 family = 0; family < kFontFamilyCount; ++family) {
        for (u16 variant = 0; variant < kFontVariantCount; ++variant) {
            const TrueTypeFace* face = FindTrueTypeFace(MakeFontKey(family, variant));
            bool specialFace = family == 3 || family == 4 || family == 6 || family >= 8;
            bool expected = family == 0 ? variant >= 1 && variant <= 9 : variant == 0 && specialFace;
            EXPECT_EQ(face != nullptr, expected) << family << "/" << variant;
            // The comparison adds 1 for a face found and 0 for none.
            served += face != nullptr;
        }
    }
    EXPECT_EQ(served, 16);
    // Plain text, (0, 0), must stay out of this table: its fonts come from the resource records
    // tested below.
    EXPECT_EQ(FindTrueTypeFace(MakeFontKey(0, 0)), nullptr);
}

// Style 1 is italic, 2 is bold and 3 is both, as the weight and italic columns show. A size index
// outside 0..3 counts as size 2: family 3 gets height 15 for size 9 just as for size 2. The
// charset can depend on style as well as on face: (0, 1) has 177 in italic but 1 as soon as bold
// is set.
TEST(TrueTypeFaces, LogicalFontOfEachRequest)
{
    struct Case {
        u16 family, variant, size, style;
        const char16_t* face;
        LONG height, weight;
        BYTE italic, charset;
    } cases[] = {
        {0, 1, 3, 1, u"ZELTah", 18, 400, 1, 177},  // Hebrew italic keeps its charset
        {0, 1, 3, 2, u"ZELTah", 18, 700, 0, 1},    // bold uses the default set
        {0, 1, 3, 3, u"ZELTah", 18, 700, 1, 1},
        {0, 2, 0, 0, u"ZELTah", 8, 400, 0, 161},
        {0, 3, 1, 0, u"ZELTah", 11, 400, 0, 161},
        {0, 4, 2, 0, u"ZELTah", 14, 400, 0, 204},
        {0, 9, 7, 0, u"zelcodgdphon", 14, 400, 0, 1},  // size outside 0..3
        {3, 0, 2, 0, u"zelan", 15, 400, 0, 1},
        {3, 0, 9, 0, u"zelan", 15, 400, 0, 1},
        {8, 0, 3, 0, u"zelgoer", 16, 400, 0, 1},
        {9, 0, 0, 1, u"zelmss", 6, 400, 1, 1},
        {9, 0, 0xFFFF, 0, u"zelmss", 11, 400, 0, 1},
        {10, 0, 3, 2, u"zeltnr", 19, 700, 0, 1},
        {11, 0, 1, 0, u"zeltnr", 10, 400, 0, 1},
    };
    for (const Case& c : cases) {
        const TrueTypeFace* face = FindTrueTypeFace(MakeFontKey(c.family, c.variant));
        ASSERT_NE(face, nullptr);
        LOGFONTW font;
        std::memset(static_cast<void*>(&font), 0x5A, sizeof font);  // every field must be written
        FillTrueTypeLogFont(*face, FontSpec{c.family, c.variant, c.size, c.style}, &font);
        std::string what = std::to_string(c.family) + "/" + std::to_string(c.variant) + " size " + std::to_string(c.size);
        EXPECT_EQ(std::u16string(font.lfFaceName), c.face) << what;
        EXPECT_EQ(font.lfHeight, c.height) << what;
        EXPECT_EQ(font.lfWeight, c.weight) << what;
        EXPECT_EQ(font.lfItalic, c.italic) << what;
        EXPECT_EQ(font.lfCharSet, c.charset) << what;
        // An OR of the fields is 0 only if each of them is 0, so one check covers three fields,
        // and the next one six more. With the 0x5A fill above, a field left unwritten shows up
        // here.
        EXPECT_EQ(font.lfWidth | font.lfEscapement | font.lfOrientation, 0) << what;
        EXPECT_EQ(font.lfUnderline | font.lfStrikeOut | font.lfOutPrecision | font.lfClipPrecision | font.lfQuality |
                      font.lfPitchAndFamily,
                  0)
            << what;
    }
}

// Ids run in pairs, regular then bold, by size: upright ones from 1000 and italic ones from 1024.
// Size 1 bold is 1000 + 2 + 1 = 1003, and size 3 bold italic is 1024 + 6 + 1 = 1031. Upright sizes
// 2 and 3 have no case here, because the plain text uses standard fonts for them.
TEST(ResourceFontRecords, IdsAndStoredRecords)
{
    struct Case {
        u16 size;
        bool bold, italic;
        u16 id;
        LONG height, weight;
    } cases[] = {
        {0, false, false, 1000, 8, 100},  {0, true, false, 1001, 8, 700},   {1, false, false, 1002, 12, 100},
        {1, true, false, 1003, 12, 700},  {0, false, true, 1024, 8, 100},   {0, true, true, 1025, 8, 700},
        {1, false, true, 1026, 12, 100},  {1, true, true, 1027, 12, 700},   {2, false, true, 1028, 16, 100},
        {2, true, true, 1029, 16, 700},   {3, false, true, 1030, 18, 100},  {3, true, true, 1031, 18, 700},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResourceFontRecordId(c.size, c.bold, c.italic), c.id);
        u32 handle = 0;
        const void* data = DmGetResource(kFontResourceType, c.id, &handle);
        ASSERT_NE(data, nullptr) << c.id;
        // The exact size is asserted first because the memcpy below reads a whole LOGFONTW from
        // the resource.
        ASSERT_EQ(GetResourceSize(handle), sizeof(LOGFONTW)) << c.id;
        LOGFONTW font;
        std::memcpy(&font, data, sizeof font);
        EXPECT_EQ(font.lfHeight, c.height) << c.id;
        EXPECT_EQ(font.lfWeight, c.weight) << c.id;
        EXPECT_EQ(font.lfItalic, c.italic ? 1 : 0) << c.id;
        // A stored charset of 0 is expected here, unlike the charsets that the TrueType faces fill
        // in.
        EXPECT_EQ(font.lfWidth | font.lfEscapement | font.lfOrientation | font.lfCharSet, 0) << c.id;
        EXPECT_EQ(std::u16string(font.lfFaceName), u"Microsoft Sans Serif") << c.id;
    }
    // The ZELF type is found in any letter case.
    u32 handle = 0;
    // Equal pointers mean that both spellings of the type reach the same record. Two nulls would
    // be equal as well, but the loop above has already shown that 1001 exists.
    EXPECT_EQ(DmGetResource(0x5A454C46 /* 'ZELF' */, 1001, &handle), DmGetResource(kFontResourceType, 1001, &handle));
}

// Covers two records that load and two ways to fail: 1004 has no record, and 1100 has one of the
// wrong size.
TEST(ResourceFontRecords, LoadFontResource)
{
    host::res::ExtraResources extra;
    // LOGFONTW takes 92 bytes, so 91 makes a record that is found but is one byte short, and the
    // loader has to refuse it.
    extra.Add(u"ZELF", MAKEINTRESOURCEW(1100), std::vector<unsigned char>(91, 0));
    struct Case {
        u16 id;
        bool made;
    } cases[] = {{1001, true}, {1031, true}, {1004, false}, {1100, false}};
    for (const Case& c : cases) {
        // Starts as a non-null dummy, so a failed load passes only if it overwrites the out
        // parameter with null. Leaving it untouched would fail the comparison with the returned
        // handle.
        HFONT out = HFONT(7);
        HFONT font = LoadFontResource(c.id, &out);
        EXPECT_EQ(out, font) << c.id;
        EXPECT_EQ(static_cast<bool>(font), c.made) << c.id;
        // The caller owns a font that was made, and the returned value and `out` are the same
        // handle, so it is deleted once.
        if (font)
            DeleteObject(font);
    }
}

}  // namespace
