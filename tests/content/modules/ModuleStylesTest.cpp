// A module's own fonts and style sheets, built by the module builder into a small Bible: the
// checks of the section headers, fonts made per size and style through the font manager with
// their fallbacks, and the sheets served by id and variant.
#include <cstring>
#include <vector>

#include "BibleFixture.h"
#include "PAL/data/BigEndian.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/OffscreenWindows.h"
#include "PAL/drawing/UiServices.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ModuleFont.h"
#include "content/modules/ModuleFontFactory.h"
#include "content/modules/ModuleStyleProvider.h"
#include "content/styles/StyleSheetManager.h"
#include "tools/mkmodule/StyleSectionWriter.h"

namespace {

// The tests' entries carry this pair by default, and Select and CachedModuleFont ask for exactly
// this pair. A font of another family or variant has to be reached through the factory directly.
constexpr std::uint16_t kFamily = 5;
constexpr std::uint16_t kVariant = 2;

// The style number holds italic in bit 0 and bold from 2 up: 0 gives weight 400 upright, 1 gives
// 400 italic, 2 gives 700 upright and 3 gives 700 italic.
ModuleFontInput Font(std::uint16_t sizeIndex, std::uint16_t style, std::uint16_t displayMode = 0,
                     std::int32_t height = -20)
{
    ModuleFontInput font;
    font.family = kFamily;
    font.variant = kVariant;
    font.sizeIndex = sizeIndex;
    font.style = style;
    font.displayMode = displayMode;
    font.logicalFont = LogicalFontRecord(u"DejaVu Sans", height, style >= 2 ? 700 : 400, style & 1, 0);
    return font;
}

// One style takes 78 bytes, and only its first byte is set, so a test can tell which style it was
// handed. In a sheet of two styles the second marker is at byte 78.
ByteString Style(std::uint8_t marker)
{
    ByteString style(78, 0);
    style[0] = marker;
    return style;
}

class ModuleStylesTest : public BibleFixture {
protected:
    // Text is drawn into this 200 by 40 bitmap, which LeftEdges later reads back pixel by pixel.
    // The font ids that the tests compare live in the draw state, so it is reset before each test.
    void SetUp() override
    {
        BibleFixture::SetUp();
        ResetDrawStateForTesting();
        u16 error = 0;
        m_bitmap = WinCreateOffscreenWindow(200, 40, 0, &error);
        ASSERT_TRUE(m_bitmap);
        WinSetDrawWindow(m_bitmap);
        m_ui = CUiServices::Create();
        ASSERT_NE(m_ui, nullptr);
    }
    // Undoes SetUp in reverse: the services go while the draw window is still set, and the window
    // is deselected before it is deleted.
    void TearDown() override
    {
        delete m_ui;
        WinSetDrawWindow(HWND());
        WinDeleteWindow(m_bitmap);
        ResetDrawStateForTesting();
        BibleFixture::TearDown();
    }

    // The small Bible with the given sections after its own.
    bool OpenWith(CBibleTextModule& module, const std::vector<std::vector<ByteString>>& sections)
    {
        PdbContents contents = Build(SmallBible(), CompressorOptions{});
        // Records count from 0, so the size before appending is the index of the first added
        // section's header record. Tests work out the expected record numbers from it.
        m_firstAppended = static_cast<std::uint16_t>(contents.records.size());
        for (const auto& section : sections)
            AppendRecords(&contents, section);
        const DatabaseIdentity identity = WriteDatabase("styled.pdb", contents);
        return module.Open(&identity, 0, 0);
    }
    // Returns the id that the selection left in the draw state. The tests take 0 as the standard
    // font and 128 or more as a font made from the module.
    i32 Select(u16 sizeIndex, u16 style)
    {
        FontSpec spec{kFamily, kVariant, sizeIndex, style};
        m_ui->SelectFont(&spec);
        return TheDrawState().FontID();
    }
    LOGFONTW LogFontOf(i32 fontID)
    {
        LOGFONTW font{};
        HFONT handle = TheDrawState().Fonts().Lookup(static_cast<u32>(fontID));
        EXPECT_TRUE(handle) << fontID;
        GetObjectW(handle, sizeof font, &font);
        return font;
    }
    // Null when the cached font is not a CModuleFont, and some callers use the result unchecked,
    // so call Select first to get the module's font into the cache.
    const CModuleFont* CachedModuleFont() const
    {
        return dynamic_cast<const CModuleFont*>(m_ui->FontManager().CachedFont(kFamily, kVariant));
    }
    // The leftmost inked column of each row band of the bitmap.
    std::vector<int> LeftEdges(int rows)
    {
        HDC dc = TheDrawState().AcquireDC();
        std::vector<int> edges;
        // Gives one entry per pixel row, with -1 for a row that is white across all 200 columns.
        // The inner loop stops at the first pixel that is not white.
        for (int row = 0; row < rows; ++row) {
            int edge = -1;
            for (int column = 0; column < 200 && edge < 0; ++column)
                if (GetPixel(dc, column, row) != RGB(255, 255, 255))
                    edge = column;
            edges.push_back(edge);
        }
        return edges;
    }

    HWND m_bitmap = HWND();
    CUiServices* m_ui = nullptr;
    std::uint16_t m_firstAppended = 0;  // the first record of the sections added
};

TEST_F(ModuleStylesTest, MalformedSectionHeadersFailTheLoad)
{
    // The section is taken by value, so each case damages its own copy and the well-formed
    // originals stay intact for the cases after it.
    auto withHeaderWord = [](std::vector<ByteString> section, std::size_t offset, std::uint16_t value) {
        WriteBigEndian16(&section[0][offset], value);
        return section;
    };
    // Cuts only the header record; the size written inside it and the data records stay as they
    // were.
    auto shortened = [](std::vector<ByteString> section, std::size_t size) {
        section[0].resize(size);
        return section;
    };
    // Two entries make a header of 8 + 10 * 2 = 28 bytes. The word at offset 0 is that size,
    // offset 2 the number of data records and offset 6 the entry count. A size of 30 fails because
    // 22 is not a multiple of 10. OpenWith puts the section last, so 9 data records would run past
    // the end of the database.
    const std::vector<ByteString> fonts = FontSectionRecords({Font(0, 0), Font(1, 0)});
    const std::vector<ByteString> styles = StyleSectionRecords({{1, 1, "Sheet", {Style(1)}}});
    struct Case {
        const char* name;
        std::vector<ByteString> section;
        bool opens;
    } cases[] = {
        {"well-formed fonts", fonts, true},
        {"well-formed older fonts, skipped", FontSectionRecords({Font(0, 0)}, 17), true},
        {"well-formed styles", styles, true},
        {"no font entry (size 8)", withHeaderWord(shortened(fonts, 8), 6, 0), false},
        {"size other than 8 + 10 n", withHeaderWord(fonts, 0, 30), false},
        {"entry count other than the size says", withHeaderWord(fonts, 6, 3), false},
        {"header record shorter than its size", shortened(fonts, 20), false},
        {"header record shorter than 8 bytes", shortened(fonts, 6), false},
        {"more data records than the database has", withHeaderWord(fonts, 2, 9), false},
        {"older fonts with a bad size", withHeaderWord(FontSectionRecords({Font(0, 0)}, 17), 0, 19), false},
        {"style header size other than 6", withHeaderWord(styles, 0, 8), false},
        {"style data records past the database", withHeaderWord(styles, 2, 5), false},
    };
    for (const Case& c : cases) {
        CBibleTextModule module;
        EXPECT_EQ(OpenWith(module, {c.section}), c.opens) << c.name;
        EXPECT_EQ(module.Status(), c.opens ? kModuleOpen : kModuleMalformed) << c.name;
        if (c.opens) {
            // Byte 5 is the low byte of the header word at offset 4. Only the current font
            // sections have 24 there, so skipped older fonts (17) and style sections must open
            // without giving a font table.
            EXPECT_EQ(module.GetFontTable() != nullptr, c.section[0][5] == 24) << c.name;
        }
    }
}

TEST_F(ModuleStylesTest, FontsAreMadePerSizeAndStyleAndGoneAfterRelease)
{
    CBibleTextModule module;
    ASSERT_TRUE(OpenWith(module, {FontSectionRecords({Font(0, 0, 0, -11), Font(1, 0, 0, -15), Font(1, 2, 0, -15)})}));
    CFontFactory* factory = module.GetFontTable();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, module.GetFontTable());
    // The factory answers null for a variant that no entry names, rather than offering the nearest
    // one.
    EXPECT_EQ(factory->CreateFont(MakeFontKey(kFamily, kVariant + 1)), nullptr);
    ASSERT_TRUE(m_ui->FontManager().AddFactory(factory));

    const i32 small = Select(0, 0);
    const i32 large = Select(1, 0);
    const i32 bold = Select(1, 2);
    EXPECT_GE(small, 128);
    EXPECT_GE(large, 128);
    EXPECT_GE(bold, 128);
    EXPECT_NE(small, large);
    EXPECT_NE(large, bold);
    EXPECT_EQ(LogFontOf(small).lfHeight, -11);
    EXPECT_EQ(LogFontOf(large).lfHeight, -15);
    EXPECT_EQ(LogFontOf(bold).lfWeight, 700);
    EXPECT_EQ(std::u16string(LogFontOf(small).lfFaceName), u"DejaVu Sans");
    // Selected again, a size and style keeps its font.
    EXPECT_EQ(Select(0, 0), small);
    const CModuleFont* font = CachedModuleFont();
    ASSERT_NE(font, nullptr);
    // CellOf takes the style first and the size index second, the reverse of Select, so this is
    // the cell that Select(1, 2) filled.
    EXPECT_EQ(font->CellOf(2, 1).fontID, static_cast<u32>(bold));
    // The section's header is at m_firstAppended and the logical fonts follow in entry order, so
    // the third entry's record is at 1 + 2 = 3 past it.
    EXPECT_EQ(font->CellOf(2, 1).record, m_firstAppended + 3);

    // Removing the factory must also drop the cached font and the handles it made. It happens
    // inside the test because the module is a local that ends with the body, while the font
    // manager lives until TearDown.
    m_ui->FontManager().RemoveFactory(factory);
    for (i32 id : {small, large, bold})
        EXPECT_FALSE(TheDrawState().Fonts().Lookup(static_cast<u32>(id))) << id;
}

TEST_F(ModuleStylesTest, UprightRequestsWithoutAFontShowTheStandardFont)
{
    // Entries only for display mode 2, an entry whose logical font is missing, and one whose
    // record is too short: none of them makes a font on this display (mode 0).
    ModuleFontInput noRecord = Font(1, 0);
    noRecord.logicalFont.clear();
    ModuleFontInput shortRecord = Font(2, 0);
    shortRecord.logicalFont.resize(40);
    CBibleTextModule module;
    ASSERT_TRUE(OpenWith(module, {FontSectionRecords({Font(0, 0, 2), Font(3, 0, 2), shortRecord, noRecord})}));
    // The expectations rest on this: on a display of mode 2, the entries for sizes 0 and 3 would
    // match and make fonts.
    ASSERT_EQ(m_ui->DisplayVariant(), 0u);
    ASSERT_TRUE(m_ui->FontManager().AddFactory(module.GetFontTable()));
    // Counted before any selection, so that a font made and then left unused would show up as well
    // as one that was selected.
    const u32 fontsBefore = TheDrawState().Fonts().Count();
    for (u16 size = 0; size < 4; ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Select(size, 0), 0);
        // An upright cell without a usable font stays at kNotMade, unlike the italic cell in the
        // slanting test, which is marked kFailedForGood.
        EXPECT_EQ(CachedModuleFont()->CellOf(0, size).fontID, CModuleFont::kNotMade);
    }
    EXPECT_EQ(TheDrawState().Fonts().Count(), fontsBefore);
    m_ui->FontManager().RemoveFactory(module.GetFontTable());
}

TEST_F(ModuleStylesTest, ItalicWithItsOwnEntryGetsItsOwnFont)
{
    CBibleTextModule module;
    ASSERT_TRUE(OpenWith(module, {FontSectionRecords({Font(2, 0), Font(2, 1)})}));
    ASSERT_TRUE(m_ui->FontManager().AddFactory(module.GetFontTable()));
    const i32 upright = Select(2, 0);
    const i32 italic = Select(2, 1);
    EXPECT_GE(italic, 128);
    EXPECT_NE(italic, upright);
    EXPECT_EQ(LogFontOf(italic).lfItalic, 1);
    // Read straight after the italic selection: a real italic font must not be slanted a second
    // time.
    EXPECT_FALSE(CachedModuleFont()->DrawsSlanted());
    m_ui->FontManager().RemoveFactory(module.GetFontTable());
}

TEST_F(ModuleStylesTest, ItalicWithoutItsOwnFontIsTheUprightFontDrawnSlanted)
{
    CBibleTextModule module;
    ASSERT_TRUE(OpenWith(module, {FontSectionRecords({Font(2, 0, 0, -30)})}));
    ASSERT_TRUE(m_ui->FontManager().AddFactory(module.GetFontTable()));
    const i32 upright = Select(2, 0);
    ASSERT_GE(upright, 128);
    const CModuleFont* font = CachedModuleFont();

    // The italic request falls back to the upright font of the same size, so the id is the same
    // and only the slanting flag tells the two selections apart.
    EXPECT_EQ(Select(2, 1), upright);
    EXPECT_EQ(font->CellOf(1, 2).fontID, CModuleFont::kFailedForGood);
    EXPECT_TRUE(font->DrawsSlanted());
    // Bold has no font either: bold italic is the standard font, slanted.
    EXPECT_EQ(Select(2, 3), 0);
    EXPECT_TRUE(font->DrawsSlanted());

    // An upright stroke: its top stands above its foot plain, right of it slanted.
    auto strokeEdges = [&](u16 style) {
        PalRect all{0, 0, 200, 40};
        // Clears the whole bitmap first, since ink left from the previous stroke would be read as
        // part of this one.
        m_ui->EraseRect(&all, 0);
        Select(2, style);
        m_ui->FontDrawChars("l", 1, 10, 0);
        std::vector<int> inked;
        // Blank rows are dropped, so front() is the top row of the stroke and back() its foot.
        for (int edge : LeftEdges(40))
            if (edge >= 0)
                inked.push_back(edge);
        return inked;
    };
    const std::vector<int> plain = strokeEdges(0), slanted = strokeEdges(1);
    // The stroke has to be tall enough for the slant to show as a measurable shift between its top
    // and its foot.
    ASSERT_GE(plain.size(), 8u);
    EXPECT_EQ(slanted.size(), plain.size());
    EXPECT_EQ(plain.front(), plain.back());
    // The top must stand at least two columns right of the foot: with the foot at column 12,
    // column 13 would fail and 14 would pass. One column could be mere rounding.
    EXPECT_GT(slanted.front(), slanted.back() + 1);
    m_ui->FontManager().RemoveFactory(module.GetFontTable());
}

TEST_F(ModuleStylesTest, ASecondFontSectionReplacesTheFirst)
{
    ModuleFontInput other = Font(0, 0);
    other.family = kFamily + 1;
    CBibleTextModule module;
    ASSERT_TRUE(OpenWith(module, {FontSectionRecords({Font(0, 0)}), FontSectionRecords({other})}));
    CFontFactory* factory = module.GetFontTable();
    EXPECT_EQ(factory->CreateFont(MakeFontKey(kFamily, kVariant)), nullptr);
    // This font comes straight from the factory, not through the font manager's cache, so the test
    // itself must call Init, Select and finally Release.
    CFont* font = factory->CreateFont(MakeFontKey(kFamily + 1, kVariant));
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->Init(&m_ui->FontManager()));
    FontSpec spec{kFamily + 1, kVariant, 0, 0};
    font->Select(m_ui, &spec);
    const i32 id = TheDrawState().FontID();
    EXPECT_GE(id, 128);
    // The record of the second section's one logical font.
    EXPECT_EQ(dynamic_cast<CModuleFont*>(font)->CellOf(0, 0).record, m_firstAppended + 3);
    font->Release();
    EXPECT_FALSE(TheDrawState().Fonts().Lookup(static_cast<u32>(id)));
}

TEST_F(ModuleStylesTest, WithoutAStyleSectionThereIsNoProviderAndVariantOne)
{
    CBibleTextModule module;
    ASSERT_TRUE(OpenWith(module, {}));
    EXPECT_EQ(module.GetStyleProvider(), nullptr);
    EXPECT_EQ(module.GetFontTable(), nullptr);
    EXPECT_EQ(module.StyleSheets().FirstSheetVariant(), 1);
}

TEST_F(ModuleStylesTest, SheetsAreServedByIdAndVariantWithTheirRecordHeldLocked)
{
    // The last value claims 5 styles although the record holds one. The sheet must report the 1
    // that is there, or readers would run past the record.
    ModuleStyleSheetInput overCounted{2, 4, "Counts more than it holds", {Style(7)}, 5};
    CBibleTextModule module;
    // Each entry gives the variant first and the sheet id second, while GetSheet takes the id
    // first. The entry {2, 1} is therefore found by GetSheet(1, 2).
    ASSERT_TRUE(OpenWith(module, {StyleSectionRecords({{2, 3, "Popup", {Style(1)}},
                                                       {2, 1, "Bible", {Style(2), Style(3)}},
                                                       {3, 1, "Bible, variant 3", {Style(4)}},
                                                       overCounted})}));
    // This is the variant of the section's first entry, not the lowest sheet id or a default.
    EXPECT_EQ(module.StyleSheets().FirstSheetVariant(), 2);
    CStyleProvider* provider = module.GetStyleProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider, module.GetStyleProvider());

    // Both parts of the key must match: sheet 1 exists in variants 2 and 3 but is not found for
    // variant 1, and sheet 2 is in no variant.
    struct Case {
        u16 sheetId, variant;
        bool found;
        u8 firstMarker;
        u16 count;
    } cases[] = {
        {1, 2, true, 2, 2}, {3, 2, true, 1, 1}, {1, 3, true, 4, 1}, {4, 2, true, 7, 1},
        {1, 1, false, 0, 0}, {2, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sheetId << "/" << c.variant);
        CStyleSheet* sheet = provider->GetSheet(c.sheetId, c.variant);
        ASSERT_EQ(sheet != nullptr, c.found);
        if (!sheet)
            continue;
        EXPECT_EQ(sheet->GetOwner(), provider);
        EXPECT_EQ(sheet->GetStyles()[0], c.firstMarker);
        EXPECT_EQ(sheet->StyleCount(), c.count);
        sheet->Release();
    }

    // Two requests, two objects, each released on its own.
    CStyleSheet* first = provider->GetSheet(1, 2);
    CStyleSheet* second = provider->GetSheet(1, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The two objects share the bytes of one record rather than holding copies, which is why the
    // order of release matters below.
    EXPECT_EQ(first->GetStyles(), second->GetStyles());
    first->Release();
    // Read after the first sheet is gone, to show that its release did not unlock the record under
    // the second. Byte 78 starts the second style, whose marker is 3.
    EXPECT_EQ(second->GetStyles()[78], 3);
    second->Release();
}

TEST_F(ModuleStylesTest, TheStyleSheetManagerServesTheModuleSheetsWhileRegistered)
{
    CBibleTextModule module;
    ASSERT_TRUE(OpenWith(module, {StyleSectionRecords({{2, 11, "Extra", {Style(9)}}})}));
    // Sheet 11 has no built-in sheet to fall back on.
    CStyleSheetManager manager;
    // Null before registration proves that the styles found afterwards come from the module.
    EXPECT_EQ(manager.GetStyles(11, 2), nullptr);
    ASSERT_TRUE(manager.AddProvider(module.GetStyleProvider()));
    u16 count = 0;
    const u8* styles = manager.GetStyles(11, 2, &count);
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles[0], 9);
    EXPECT_EQ(count, 1);
    manager.RemoveProvider(module.GetStyleProvider());
    // The manager must not go on serving a sheet it fetched earlier once the provider is removed;
    // the styles pointer from above is not used past that point.
    EXPECT_EQ(manager.GetStyles(11, 2), nullptr);
}

}  // namespace
