// The font manager's own fonts through the drawing-services object: standard and ZELF
// fonts of the plain text, the TrueType families with their byte tables, the fallbacks
// that end in them, and custom font ids given back on release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeFonts.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/OffscreenWindows.h"
#include "PAL/drawing/ResourceFonts.h"
#include "PAL/drawing/TrueTypeFamilies.h"
#include "PAL/drawing/UiServices.h"

namespace {

class FontObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDrawStateForTesting();
        u16 error = 0;
        m_bitmap = WinCreateOffscreenWindow(200, 40, 0, &error);
        ASSERT_TRUE(m_bitmap);
        WinSetDrawWindow(m_bitmap);
        m_ui = CUiServices::Create();
        ASSERT_NE(m_ui, nullptr);
    }
    void TearDown() override
    {
        delete m_ui;
        WinSetDrawWindow(HWND());
        WinDeleteWindow(m_bitmap);
        ResetDrawStateForTesting();
    }

    CFontManager& Fonts() { return m_ui->FontManager(); }
    i32 Select(FontSpec spec)
    {
        Fonts().SelectFont(m_ui, &spec);
        return TheDrawState().FontID();
    }
    LOGFONTW LogFontOf(i32 fontID)
    {
        LOGFONTW font;
        HFONT handle = TheDrawState().Fonts().Lookup(static_cast<u32>(fontID));
        EXPECT_TRUE(handle) << fontID;
        EXPECT_EQ(GetObjectW(handle, sizeof font, &font), static_cast<int>(sizeof font));
        return font;
    }
    // The pixels of a box at x in the bitmap.
    std::vector<COLORREF> Pixels(int x, int width, int height)
    {
        HDC dc = TheDrawState().AcquireDC();
        std::vector<COLORREF> pixels;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                pixels.push_back(GetPixel(dc, x + column, row));
        return pixels;
    }

    HWND m_bitmap;
    CUiServices* m_ui = nullptr;
};

TEST_F(FontObjects, PlainTextInStandardAndZelfFonts)
{
    u32 standardFonts = TheDrawState().Fonts().Count();
    // The larger upright sizes are the standard fonts, made with the table.
    EXPECT_EQ(Select({0, 0, 2, 0}), 0);
    EXPECT_EQ(Select({0, 0, 3, 0}), 2);
    EXPECT_EQ(Select({0, 0, 2, 2}), 1);
    EXPECT_EQ(Select({0, 0, 3, 2}), 3);
    EXPECT_EQ(TheDrawState().Fonts().Count(), standardFonts);
    // Size 0 bold comes from ZELF 1001 under the first custom id.
    EXPECT_EQ(Select({0, 0, 0, 2}), 128);
    LOGFONTW font = LogFontOf(128);
    EXPECT_EQ(font.lfHeight, 8);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Microsoft Sans Serif");
    // Italic of size 1 from ZELF 1026; asking again makes nothing new.
    EXPECT_EQ(Select({0, 0, 1, 1}), 129);
    EXPECT_EQ(LogFontOf(129).lfItalic, 1);
    EXPECT_EQ(LogFontOf(129).lfHeight, 12);
    EXPECT_EQ(Select({0, 0, 1, 1}), 129);
    EXPECT_EQ(TheDrawState().Fonts().Count(), standardFonts + 2);
    const auto* resourceFont = dynamic_cast<const CResourceFont*>(Fonts().CachedFont(0, 0));
    ASSERT_NE(resourceFont, nullptr);
    EXPECT_EQ(resourceFont->StyleFontId({0, 0, 0, 0}), -1);
}

TEST_F(FontObjects, TrueTypeFamilyMakesEachStyleOnce)
{
    EXPECT_EQ(Select({0, 1, 3, 1}), 128);
    LOGFONTW italic = LogFontOf(128);
    EXPECT_EQ(std::u16string(italic.lfFaceName), u"ZELTah");
    EXPECT_EQ(italic.lfHeight, 18);
    EXPECT_EQ(italic.lfWeight, 400);
    EXPECT_EQ(italic.lfItalic, 1);
    EXPECT_EQ(italic.lfCharSet, 177);
    EXPECT_EQ(Select({0, 1, 3, 2}), 129);
    EXPECT_EQ(LogFontOf(129).lfCharSet, 1);
    EXPECT_EQ(Select({0, 1, 3, 1}), 128);
    // A size index from module data outside 0..3 is drawn as size 2.
    EXPECT_EQ(Select({0, 1, 40, 0}), 130);
    EXPECT_EQ(Select({0, 1, 2, 0}), 130);
    EXPECT_EQ(LogFontOf(130).lfHeight, 14);
}

TEST_F(FontObjects, ModuleBytesDrawAsTheirUnicodeCharacters)
{
    struct Case {
        FontSpec spec;
        const char* bytes;
        const char16_t* unicode;
    } cases[] = {
        {{0, 1, 2, 0}, "\xE0", u"\u05D0"},
        {{0, 2, 2, 0}, "\xC1", u"\u0391"},
        {{0, 4, 2, 0}, "\xC0", u"\u0410"},
        {{0, 1, 2, 0}, "A", u"A"},
        {{0, 2, 2, 0}, "A", u"A"},
        {{0, 4, 2, 0}, "A", u"A"},
        {{0, 3, 2, 0}, "\x82", u"\u1FB1"},
        {{9, 0, 2, 0}, "abc", u"ABC"},
        {{11, 0, 3, 2}, "abc", u"ABC"},
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.spec.family) + "/" + std::to_string(c.spec.variant) + " " + c.bytes;
        i32 id = Select(c.spec);
        auto len = static_cast<i16>(std::char_traits<char>::length(c.bytes));
        PalRect all{0, 0, 200, 40};
        m_ui->EraseRect(&all, 0);
        Fonts().DrawChars(m_ui, c.bytes, len, 0, 0);
        HDC dc = TheDrawState().AcquireDC();
        SelectObject(dc, TheDrawState().Fonts().Lookup(static_cast<u32>(id)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, c.unicode, len, &extent);
        EXPECT_EQ(Fonts().CharsWidth(m_ui, c.bytes, len), extent.cx) << what;
        SIZE first{};
        GetTextExtentPoint32W(dc, c.unicode, 1, &first);
        EXPECT_EQ(Fonts().CharWidth(m_ui, c.bytes[0]), first.cx) << what;
        ExtTextOutW(dc, 100, 0, ETO_OPAQUE, nullptr, c.unicode, static_cast<UINT>(len), nullptr);
        std::vector<COLORREF> drawn = Pixels(0, 40, 24);
        EXPECT_EQ(drawn, Pixels(100, 40, 24)) << what;
        EXPECT_NE(drawn, std::vector<COLORREF>(drawn.size(), drawn[0])) << what << ": nothing drawn";
    }
}

TEST_F(FontObjects, NarrowTableConvertsPolytonicAlphaMacronWithTheCodePage)
{
    i32 id = Select({0, 3, 2, 0});
    HDC dc = TheDrawState().AcquireDC();
    SelectObject(dc, TheDrawState().Fonts().Lookup(static_cast<u32>(id)));
    SIZE family{}, narrow{};
    GetTextExtentPoint32W(dc, u"\u1FB1", 1, &family);
    GetTextExtentPoint32W(dc, u"\u201A", 1, &narrow);  // the code page's 0x82
    ASSERT_NE(family.cx, narrow.cx);
    EXPECT_EQ(Fonts().CharWidth(m_ui, '\x82'), family.cx);
    EXPECT_EQ(m_ui->CharWidthMapped('\x82'), narrow.cx);
}

TEST_F(FontObjects, FallbacksEndInTheManagersOwnFonts)
{
    struct Case {
        FontSpec spec;
        u16 cachedFamily, cachedVariant;
        bool resourceFont;
        bool fallback;
    } cases[] = {
        {{0, 0, 2, 0}, 0, 0, true, false},
        {{0, 3, 2, 0}, 0, 3, false, false},  // the TrueType factory, not the resource factory
        {{5, 0, 2, 0}, 5, 0, true, true},
        {{0, 10, 2, 0}, 0, 10, true, true},   // no factory serves (0, 10): the plain text font
        {{7, 2, 2, 0}, 7, 2, false, true},    // family 0 of the same variant
        {{40, 0xFFFF, 2, 0}, 0, 0, true, false},  // outside the cache: (0, 0)
    };
    for (const Case& c : cases) {
        Select(c.spec);
        const CFont* font = Fonts().CachedFont(c.cachedFamily, c.cachedVariant);
        ASSERT_NE(font, nullptr) << c.spec.family << "/" << c.spec.variant;
        EXPECT_EQ(dynamic_cast<const CResourceFont*>(font) != nullptr, c.resourceFont) << c.spec.family;
        EXPECT_EQ(dynamic_cast<const CTrueTypeFontFamily*>(font) != nullptr, !c.resourceFont) << c.spec.family;
        EXPECT_EQ(Fonts().IsFallback(c.cachedFamily, c.cachedVariant), c.fallback) << c.spec.family;
        EXPECT_GT(Fonts().CharsWidth(m_ui, "ab", 2), 0) << c.spec.family;
    }
    // A module that serves (5, 0) takes over from the fallback at the next request.
    FontLog log;
    FakeFactory module(log, {MakeFontKey(5, 0)}, 11);
    Fonts().AddFactory(&module);
    EXPECT_EQ(Fonts().CachedFont(5, 0), nullptr);
    Select({5, 0, 2, 0});
    EXPECT_EQ(Fonts().CharWidth(m_ui, 'a'), 11);
    Fonts().RemoveFactory(&module);
}

TEST_F(FontObjects, ReleasedFontsGiveTheirIdsBack)
{
    EXPECT_EQ(Select({0, 1, 0, 0}), 128);
    HFONT hebrew = TheDrawState().Fonts().Lookup(128);
    // (5, 1) is served by a second (0, 1) family object, cached by fallback.
    EXPECT_EQ(Select({5, 1, 0, 2}), 129);
    FontLog log;
    FakeFactory unrelated(log, {}, 1);
    Fonts().AddFactory(&unrelated);
    EXPECT_FALSE(TheDrawState().Fonts().Lookup(129));
    // The freed id goes to the next font; the font under 128 is untouched.
    EXPECT_EQ(Select({0, 2, 0, 0}), 129);
    EXPECT_EQ(LogFontOf(129).lfCharSet, 161);
    EXPECT_EQ(TheDrawState().Fonts().Lookup(128), hebrew);
    Fonts().RemoveFactory(&unrelated);
}

}  // namespace
