/*
 * Draws and measures text on a small in-memory screen and checks extents, metrics and pixels, then
 * checks the 8-bit code page conversions without a screen. The fixture tests select a font with
 * Use, measure with Width, and read what was drawn back through InkBox or Pixels. The screen is
 * shared by the whole process, so SetUp resizes it, which also whitens it, before it makes the
 * context. Tests that compare two drawings whiten it again between them. The last test runs in a
 * child process, since it checks measuring during process exit.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "host/gdi/CodePages.h"
#include "host/sys/DeviceFolder.h"

using gdi_test::kWhite;
using gdi_test::ScreenTest;

namespace {

constexpr int kScreenWidth = 200;
constexpr int kScreenHeight = 40;

// A wider screen with a chosen font selected; the font goes when the test ends.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Whitens the screen even when the size stays the same, so no ink of an earlier test is
        // counted by InkBox.
        host::gdi::ResizeScreen(kScreenWidth, kScreenHeight);
        dc = host::gdi::CreateScreenDC(POINT{0, 0}, host::gdi::Region(RECT{0, 0, kScreenWidth, kScreenHeight}));
    }
    void TearDown() override
    {
        // A stock font takes the place of the test's last one first: GDI does not allow a font to
        // be deleted while a context has it selected.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        for (HFONT f : fonts)
            DeleteObject(f);
        host::gdi::DestroyScreenDC(dc);
        host::gdi::ResizeScreen(240, 320);
    }

    // Makes a font, selects it and keeps its handle for TearDown to delete; it stays selected
    // until the next call. A positive height asks for the cell height, a negative one for the
    // character height. The face name must leave room in lfFaceName for its terminating zero.
    HFONT Use(const char16_t* face, LONG height, LONG weight = FW_NORMAL, BYTE charset = DEFAULT_CHARSET)
    {
        LOGFONTW lf;
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfCharSet = charset;
        std::u16string name(face);
        std::copy(name.begin(), name.end(), lf.lfFaceName);
        HFONT font = CreateFontIndirectW(&lf);
        fonts.push_back(font);
        SelectObject(dc, font);
        return font;
    }

    // Measures in whatever font is selected now, so a comparison of two fonts needs a Use before
    // each call.
    int Width(std::u16string_view text)
    {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size));
        return size.cx;
    }

    // The smallest box round every pixel that is not white, with right and bottom one past the
    // last: a lone pixel at (5, 3) gives {5, 3, 6, 4}. With no ink the starting values stay, so
    // right == -1 is how the tests tell that nothing was drawn.
    static RECT InkBox()
    {
        RECT box{kScreenWidth, kScreenHeight, -1, -1};
        const host::gdi::Surface& s = host::gdi::Screen();
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (s.At(x, y) != kWhite) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

    // A copy, because the next resize or drawing changes the shared screen while the test still
    // needs the earlier picture to compare.
    static std::vector<std::uint32_t> Pixels()
    {
        const host::gdi::PixelVector& pixels = host::gdi::Screen().pixels;
        return {pixels.begin(), pixels.end()};
    }

    HDC dc;
    std::vector<HFONT> fonts;
};

// Expects one unit out for each byte in, which holds for the single-byte code pages used here; the
// output buffer is sized on that footing.
std::u16string FromCodePage(UINT codePage, const std::string& bytes)
{
    std::u16string out(bytes.size(), u'\0');
    EXPECT_EQ(MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                  static_cast<int>(out.size())),
              static_cast<int>(bytes.size()));
    return out;
}

}  // namespace

TEST_F(TextTest, TheExtentCoversTheInkedPixels)
{
    Use(u"Tahoma", -14);
    // Otherwise the cell's background would be painted as well, and the ink box would no longer
    // speak for the glyphs alone.
    SetBkMode(dc, TRANSPARENT);
    const std::u16string text = u"Quickly jumping fox, Wg!";
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size));
    ASSERT_TRUE(ExtTextOutW(dc, 5, 3, 0, nullptr, text.data(), UINT(text.size()), nullptr));
    const RECT ink = InkBox();
    ASSERT_LT(ink.left, ink.right) << "something was drawn";
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 5 + size.cx);
    EXPECT_GE(ink.top, 3);
    EXPECT_LE(ink.bottom, 3 + size.cy);
    // The ink may stop at most three pixels short of the extent, which leaves room for the blank
    // space at the right of the last glyph.
    EXPECT_GT(ink.right, 5 + size.cx - 4) << "the extent is not much wider than the ink";
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_EQ(size.cy, tm.tmHeight);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
}

TEST_F(TextTest, OpaqueTextFillsTheCellsWithTheBackColour)
{
    Use(u"Tahoma", 16);
    // A COLORREF keeps red in its low byte, while a screen pixel keeps blue there. RGB(0, 0, 255)
    // is 0xFF0000 as a COLORREF and is read back as 0x0000FF.
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(255, 0, 0));
    const std::u16string text = u"ii";
    const int width = Width(text);
    ASSERT_TRUE(ExtTextOutW(dc, 10, 4, ETO_OPAQUE, nullptr, text.data(), 2, nullptr));
    EXPECT_EQ(host::gdi::Screen().At(10, 4), 0x0000FFu) << "top-left of the cell";
    // The cell is 16 rows high and starts at row 4, so row 19 is its last and row 20, checked
    // below, is already outside.
    EXPECT_EQ(host::gdi::Screen().At(10 + width - 1, 4 + 15), 0x0000FFu) << "bottom-right of the cell";
    EXPECT_EQ(host::gdi::Screen().At(10 + width, 4), kWhite);
    EXPECT_EQ(host::gdi::Screen().At(10, 4 + 16), kWhite) << "a positive height is the cell height";
    // Looks for more red than blue and not for pure red, so blended glyph edges count too. Neither
    // the white screen (255 against 255) nor the blue cell (0 against 255) passes for red.
    bool red = false;
    for (std::uint32_t p : Pixels())
        red = red || (p >> 16) > (p & 0xFF);
    EXPECT_TRUE(red) << "the glyphs take the text colour";
}

TEST_F(TextTest, TransparentTextDrawsOnlyTheGlyphs)
{
    Use(u"Tahoma", 16);
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, RGB(0, 0, 255));
    ExtTextOutW(dc, 0, 0, 0, nullptr, u"o", 1, nullptr);
    // The back colour is set but must go unused: a single pure blue pixel would mean that the cell
    // was filled.
    for (std::uint32_t p : Pixels())
        EXPECT_NE(p, 0x0000FFu);
}

TEST_F(TextTest, MeasuringIsDeterministicAndBoldIsWider)
{
    const std::u16string text = u"In the beginning was the Word";
    Use(u"ZELTah", -12);
    const int regular = Width(text);
    EXPECT_EQ(Width(text), regular);
    Use(u"ZELTah", -12, FW_BOLD);
    EXPECT_GT(Width(text), regular);
    // A third font object with the first one's description, made after the bold one, so a face or
    // width kept from the bold font would show here.
    Use(u"ZELTah", -12, FW_NORMAL);
    EXPECT_EQ(Width(text), regular) << "the same font measures the same again";
}

TEST_F(TextTest, EachLogicalFontIsMeasuredByItsOwnFace)
{
    // Fonts that differ in one thing each (one name a prefix of the other, then the size),
    // measured in turn: the face of the font measured just before is not taken for the next.
    const std::u16string text = u"iiii";
    Use(u"DejaVu Sans Mono", -12);
    const int mono = Width(text);
    Use(u"DejaVu Sans", -12);
    const int sans = Width(text);
    EXPECT_LT(sans, mono) << "a proportional i is narrower than a fixed one";
    Use(u"DejaVu Sans", -20);
    EXPECT_GT(Width(text), sans);
    // The same descriptions again in new font objects, after other fonts were used: the widths
    // must depend on the description and not on the order of measuring.
    Use(u"DejaVu Sans Mono", -12);
    EXPECT_EQ(Width(text), mono);
    Use(u"DejaVu Sans", -12);
    EXPECT_EQ(Width(text), sans);
}

TEST_F(TextTest, SizesOfOneFileMeasuredInTurnKeepTheirOwnSize)
{
    // The small size's W is first made after the large size of the same file was used: made
    // at the wrong size, it would measure like the large one.
    Use(u"DejaVu Sans", -11);
    // Measures another letter, so the small size is in use while its W is still unmade.
    EXPECT_GT(Width(u"i"), 0);
    Use(u"DejaVu Sans", -23);
    const int large = Width(u"W");
    Use(u"DejaVu Sans", -11);
    // Cross-multiplied to stay in whole numbers. If the large W were 23 wide and the small one 11,
    // 33 < 46 holds; a W wrongly made at the large size would give 69 < 46 and fail.
    EXPECT_LT(Width(u"W") * 3, large * 2) << "at 11 pixels a W is well under two thirds of one at 23";
    Use(u"DejaVu Sans", -23);
    EXPECT_EQ(Width(u"W"), large);
}

TEST_F(TextTest, ExtentExGivesFitAndPartialExtents)
{
    Use(u"Tahoma", -12);
    const std::u16string text = u"abcdef";
    std::vector<int> partial(text.size());
    int fit = -1;
    SIZE size;
    const int threeWide = Width(u"abc");
    // The limit is exactly the width of the first three letters, so a character that ends right on
    // the limit still fits. The partial extents are running totals from the start of the text:
    // partial[2] is the width of "abc", and the last one equals the whole extent.
    ASSERT_TRUE(GetTextExtentExPointW(dc, text.data(), int(text.size()), threeWide, &fit, partial.data(), &size));
    EXPECT_EQ(fit, 3);
    EXPECT_EQ(partial[2], threeWide);
    EXPECT_EQ(partial.back(), size.cx);
    for (std::size_t i = 1; i < partial.size(); ++i)
        EXPECT_GT(partial[i], partial[i - 1]);
    // A limit of zero fits no character, and the partial extents and the size may both be left
    // out.
    ASSERT_TRUE(GetTextExtentExPointW(dc, text.data(), int(text.size()), 0, &fit, nullptr, nullptr));
    EXPECT_EQ(fit, 0);
}

TEST_F(TextTest, EightBitGreekAndHebrewDrawLikeTheirUnicode)
{
    struct Script {
        BYTE charset;
        std::string bytes;
        std::u16string unicode;
    };
    // The space before each A also ends the hex escape: A is itself a hex digit and would
    // otherwise be read as part of the byte before it.
    const Script scripts[] = {
        {GREEK_CHARSET, "\xC1\xE2\xE3 A", u"\u0391\u03B2\u03B3 A"},
        {HEBREW_CHARSET, "\xE0\xE1\xF9 A", u"\u05D0\u05D1\u05E9 A"},
        {RUSSIAN_CHARSET, "\xC0\xE1 A", u"\u0410\u0431 A"},
    };
    for (const Script& s : scripts) {
        Use(u"ZELTah", 16, FW_NORMAL, s.charset);
        const std::u16string converted = FromCodePage(host::gdi::CodePageForCharset(s.charset), s.bytes);
        EXPECT_EQ(converted, s.unicode) << int(s.charset);
        // A white screen for each of the two drawings, or the second would lie on top of the
        // first. The context made in SetUp goes on drawing after the resize.
        host::gdi::ResizeScreen(kScreenWidth, kScreenHeight);
        ExtTextOutW(dc, 0, 0, 0, nullptr, converted.data(), UINT(converted.size()), nullptr);
        const std::vector<std::uint32_t> fromBytes = Pixels();
        host::gdi::ResizeScreen(kScreenWidth, kScreenHeight);
        ExtTextOutW(dc, 0, 0, 0, nullptr, s.unicode.data(), UINT(s.unicode.size()), nullptr);
        EXPECT_EQ(Pixels(), fromBytes) << int(s.charset);
        // Two blank pictures would also be equal, so this makes sure that something was drawn.
        EXPECT_NE(InkBox().right, -1) << "the script has glyphs";
    }
}

TEST_F(TextTest, AFontFileAddedAtRunTimeServesItsFamilyUntilRemoved)
{
    const std::filesystem::path source = "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf";
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "fonts-dejavu-extra is not installed";
    // Font files are named by device paths, as on the handheld.
    std::string pattern = (std::filesystem::temp_directory_path() / "gdi-fonts-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in the string itself, which is why the root is
    // taken from pattern only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "Fonts");
    // The device root is a setting of the whole process, so the old one is kept and put back at
    // the end.
    const std::filesystem::path previousRoot = host::sys::DeviceRoot();
    host::sys::SetDeviceRoot(root);
    std::filesystem::copy_file(source, root / "Fonts" / "Math.ttf");
    const char16_t* path = u"\\Fonts\\math.ttf";  // names match without regard to case

    // Unknown to the machine: served by the fixed face, every character as wide as the next.
    Use(u"DejaVu Math TeX Gyre", -20);
    EXPECT_EQ(Width(u"i"), Width(u"m"));
    // Use is not called again from here on: the font already selected must take up the new face
    // when its file is added, and fall back to the fixed one when the file is removed.
    EXPECT_EQ(AddFontResourceW(path), 1);
    EXPECT_LT(Width(u"i"), Width(u"m")) << "the added face is proportional";
    EXPECT_TRUE(RemoveFontResourceW(path));
    EXPECT_EQ(Width(u"i"), Width(u"m")) << "gone with its file";
    // The first removal took the file out, so a second one finds nothing to remove.
    EXPECT_FALSE(RemoveFontResourceW(path));

    const std::string machineName = source.string();
    const std::u16string machinePath(machineName.begin(), machineName.end());
    EXPECT_EQ(AddFontResourceW(machinePath.c_str()), 0) << "a path of the machine is no device path";
    std::FILE* f = std::fopen((root / "Fonts" / "junk.ttf").c_str(), "wb");
    // This file exists and has a font's extension, so only its contents can make the call below
    // return 0.
    std::fputs("not a font", f);
    std::fclose(f);
    EXPECT_EQ(AddFontResourceW(u"\\Fonts\\junk.ttf"), 0);
    EXPECT_EQ(AddFontResourceW(u"\\Fonts\\..\\..\\etc\\fonts.ttf"), 0);
    // Put back before the folder is deleted, so the device root never names a folder that is gone.
    host::sys::SetDeviceRoot(previousRoot);
    std::filesystem::remove_all(root);
}

TEST_F(TextTest, LogicalFontHeights)
{
    struct Height {
        LONG lfHeight;
        int cellMin;
        int cellMax;
    };
    // The sign of lfHeight picks its meaning, and both bounds are inclusive. INT32_MIN has no
    // positive counterpart in 32 bits, so simply negating it to get a character height would
    // overflow.
    const Height heights[] = {
        {16, 16, 16},   // cell height, exactly
        {8, 8, 8},
        {-12, 13, 16},  // character height: the cell is a little taller
        {0, 13, 16},    // a default size
        {INT32_MIN, 1, 1300},  // an absurd record still gives a usable font
    };
    for (const Height& h : heights) {
        Use(u"Microsoft Sans Serif", h.lfHeight);
        TEXTMETRICW tm;
        ASSERT_TRUE(GetTextMetricsW(dc, &tm));
        EXPECT_GE(tm.tmHeight, h.cellMin) << h.lfHeight;
        EXPECT_LE(tm.tmHeight, h.cellMax) << h.lfHeight;
        // Each round makes a new font and asks for its metrics before Width measures anything in
        // it, so the average, which is the width of an x, cannot lean on an earlier measurement.
        EXPECT_EQ(tm.tmAveCharWidth, Width(u"x")) << "asked before any text is measured: " << h.lfHeight;
    }
}

TEST_F(TextTest, DrawTextAlignsAndMeasures)
{
    Use(u"Tahoma", 16);
    const std::u16string text = u"Ok";
    const int width = Width(text);
    // Starts empty at (10, 5); DT_CALCRECT moves only the right and bottom edges, to 10 + width
    // and 5 + 16 = 21. The length -1 means the text runs to its terminating zero.
    RECT calc{10, 5, 10, 5};
    EXPECT_EQ(DrawTextW(dc, text.data(), -1, &calc, DT_SINGLELINE | DT_CALCRECT), 16);
    EXPECT_EQ(calc.right, 10 + width);
    EXPECT_EQ(calc.bottom, 21);
    EXPECT_EQ(InkBox().right, -1) << "DT_CALCRECT draws nothing";

    SetBkMode(dc, TRANSPARENT);
    RECT box{0, 0, 100, 40};
    DrawTextW(dc, text.data(), 2, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const RECT centred = InkBox();
    // The extra pixel on the right allows for rounding when the space left over is odd. Vertically
    // a 16-pixel cell in a 40-pixel box leaves 12 rows above and ends at row 28.
    EXPECT_GE(centred.left, (100 - width) / 2);
    EXPECT_LE(centred.right, (100 + width) / 2 + 1);
    EXPECT_GE(centred.top, 12);
    EXPECT_LE(centred.bottom, 28);

    // Removes the centred text, which InkBox would otherwise take in along with the right-aligned
    // one.
    host::gdi::ResizeScreen(kScreenWidth, kScreenHeight);
    DrawTextW(dc, text.data(), 2, &box, DT_SINGLELINE | DT_RIGHT);
    EXPECT_LE(InkBox().right, 100);
    EXPECT_GE(InkBox().left, 100 - width);

    // Wide enough for two words but not for three, so the third wraps and the height becomes 2 *
    // 16 = 32.
    RECT lines{0, 0, Width(u"word word") + 1, 0};
    DrawTextW(dc, u"word word word", -1, &lines, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(lines.bottom, 32) << "two lines";
    RECT prefixed{0, 0, 0, 0};
    DrawTextW(dc, u"&Ok", -1, &prefixed, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(prefixed.right, width) << "the mnemonic mark is not drawn";
}

TEST_F(TextTest, TextIsClippedLikeEverythingElse)
{
    Use(u"Tahoma", 16);
    // The text's cell covers rows 0 to 15 and the clip leaves out rows 0 to 7, so row 8 is the
    // first that may take ink.
    ExcludeClipRect(dc, 0, 0, 200, 8);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, nullptr, u"MMMM", 4, nullptr);
    EXPECT_GE(InkBox().top, 8);
}

TEST(CodePages, ConvertExactlyTheGivenLength)
{
    // Filled with x beforehand, so a unit the call did not write can be told from one it did. The
    // zero inside the input is plain data, because the length is given.
    char16_t out[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
    EXPECT_EQ(MultiByteToWideChar(1253, 0, "a\0b", 3, out, 8), 3);
    EXPECT_EQ(out[1], u'\0');
    EXPECT_EQ(out[2], u'b');
    EXPECT_EQ(out[3], u'x') << "nothing written past the length";
    // With no output buffer the call only reports the size needed: two letters and the zero make
    // 3.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, nullptr, 0), 3) << "-1 counts the terminating zero";
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, out, 2), 0) << "too small a buffer fails";
    EXPECT_EQ(MultiByteToWideChar(437, 0, "a", 1, out, 8), 0) << "a code page we lack";

    struct Byte {
        UINT codePage;
        unsigned char byte;
        char16_t unit;
    };
    // CP_ACP is expected to convert as 1252 does, and a byte its code page leaves undefined
    // becomes U+FFFD.
    const Byte bytes[] = {
        {1252, 0x80, u'\u20AC'}, {1252, 0xE9, u'\u00E9'}, {1252, 0x9F, u'\u0178'}, {CP_ACP, 0x93, u'\u201C'},
        {1253, 0xC1, u'\u0391'}, {1253, 0xF2, u'\u03C2'}, {1253, 0xA2, u'\u0386'}, {1253, 0xD2, u'\uFFFD'},
        {1255, 0xE0, u'\u05D0'}, {1255, 0xFA, u'\u05EA'}, {1255, 0xC8, u'\u05B8'}, {1255, 0xA4, u'\u20AA'},
        {1251, 0xC0, u'\u0410'}, {1251, 0xFF, u'\u044F'}, {1251, 0xA8, u'\u0401'}, {1251, 0xB9, u'\u2116'},
    };
    for (const Byte& b : bytes) {
        const char in = static_cast<char>(b.byte);
        char16_t unit = 0;
        ASSERT_EQ(MultiByteToWideChar(b.codePage, 0, &in, 1, &unit, 1), 1);
        EXPECT_EQ(unit, b.unit) << b.codePage << " " << int(b.byte);
        // The replacement character stands for no particular byte, so there is nothing to convert
        // back to.
        if (unit == u'\uFFFD')
            continue;
        char back = 0;
        // Starts as the opposite of the expected answer, so the call has to write it; the failing
        // case below starts from FALSE for the same reason.
        BOOL usedDefault = TRUE;
        ASSERT_EQ(WideCharToMultiByte(b.codePage, 0, &unit, 1, &back, 1, nullptr, &usedDefault), 1);
        EXPECT_EQ(static_cast<unsigned char>(back), b.byte);
        EXPECT_FALSE(usedDefault);
    }
    char back = 0;
    BOOL usedDefault = FALSE;
    const char16_t alef = u'\u05D0';
    // Greek 1253 has no Hebrew letters. The call still succeeds with one byte, the default '?',
    // and the flag is the only sign that the letter was lost.
    EXPECT_EQ(WideCharToMultiByte(1253, 0, &alef, 1, &back, 1, nullptr, &usedDefault), 1);
    EXPECT_EQ(back, '?');
    EXPECT_TRUE(usedDefault);
}

TEST(CodePages, CharsetsNameTheirCodePages)
{
    EXPECT_EQ(host::gdi::CodePageForCharset(ANSI_CHARSET), 1252u);
    EXPECT_EQ(host::gdi::CodePageForCharset(DEFAULT_CHARSET), 1252u);
    EXPECT_EQ(host::gdi::CodePageForCharset(GREEK_CHARSET), 1253u);
    EXPECT_EQ(host::gdi::CodePageForCharset(HEBREW_CHARSET), 1255u);
    EXPECT_EQ(host::gdi::CodePageForCharset(RUSSIAN_CHARSET), 1251u);
}

// A right-to-left run is drawn in reading order: its first letter rightmost, Latin inside it
// left to right, brackets mirrored; its width is the same either way.
TEST_F(TextTest, RightToLeftRunsAreDrawnInReadingOrder)
{
    Use(u"ZELTah", 16, FW_NORMAL, HEBREW_CHARSET);
    // Draws at the top left of a fresh white screen and returns a copy; the picture also stays on
    // the screen, so InkBox can be asked about it afterwards.
    auto draw = [this](std::u16string_view text) {
        host::gdi::ResizeScreen(kScreenWidth, kScreenHeight);
        ExtTextOutW(dc, 0, 0, 0, nullptr, text.data(), UINT(text.size()), nullptr);
        return Pixels();
    };
    // The first letter sets the direction of the whole text: Hebrew first moves a later "AB" to
    // the left, Latin first keeps it there and turns round only the Hebrew. In the bracket case
    // the stored ")" comes out leftmost and is mirrored, so it is seen as "(".
    struct Case {
        const char16_t* stored;
        const char16_t* seen;  // the same glyphs as a left-to-right run draws them
    } const cases[] = {
        {u"\u05D0\u05D1\u05D2", u"\u05D2\u05D1\u05D0"},               // alef bet gimel
        {u"\u05D0\u05D1 AB", u"AB \u05D1\u05D0"},                     // a Hebrew run with Latin after it
        {u"(\u05D0\u05D1)", u"(\u05D1\u05D0)"},                       // mirrored brackets
        {u"AB \u05D0\u05D1", u"AB \u05D1\u05D0"},                     // Latin first: the Latin stays left
        {u"plain", u"plain"},
    };
    for (const Case& c : cases) {
        const std::u16string stored(c.stored), seen(c.seen);
        EXPECT_EQ(Width(stored), Width(seen));
        const std::vector<std::uint32_t> drawn = draw(stored);
        EXPECT_NE(InkBox().right, -1);
        // The expected picture: each glyph of the seen text drawn alone, left to right.
        host::gdi::ResizeScreen(kScreenWidth, kScreenHeight);
        int x = 0;
        // A single character has no order to change, so this builds the picture without relying on
        // the reordering under test. Each glyph starts where the widths before it end.
        for (char16_t ch : seen) {
            ExtTextOutW(dc, x, 0, 0, nullptr, &ch, 1, nullptr);
            x += Width(std::u16string_view(&ch, 1));
        }
        EXPECT_EQ(drawn, Pixels()) << std::string(seen.begin(), seen.end());
    }
}

namespace {

// The width of a word in a font of its own, on a context made for the asking.
int WidthMeasuredAfresh()
{
    HDC dc = host::gdi::CreateScreenDC(POINT{0, 0}, host::gdi::Region(RECT{0, 0, kScreenWidth, kScreenHeight}));
    LOGFONTW lf{};
    lf.lfHeight = 14;
    // Seven units: the six letters and the terminating zero.
    std::copy_n(u"Tahoma", 7, lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, u"Wide", 4, &size);
    SelectObject(dc, old);
    DeleteObject(font);
    host::gdi::DestroyScreenDC(dc);
    return size.cx;
}

// Carries the width from the test body to the exit handler, which can capture nothing. A plain int
// has no destructor, so it can still be read while the process ends.
int g_widthInMain = 0;

}  // namespace

// Text measured as the process ends, by an object that outlives main, finds its font and
// measures it as before: the faces, their library and the object table are not gone first.
TEST(TextAtExitTest, TextMeasuredAsTheProcessEndsMeasuresAsBefore)
{
    // This style starts the test program anew for the child, where plain forking would hand it the
    // fonts that earlier tests have already loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit handlers run in the reverse order of their registration, so the one registered first
    // measures last. It ends the process through _Exit, whose code replaces the one given to
    // std::exit: 0 if the width is the same as before, 3 if not. A code of 1 would mean the
    // handler never ended the process.
    EXPECT_EXIT(
        {
            // Registered before any font is first used in this fresh process, so it runs after
            // anything that first use registers.
            std::atexit([] { std::_Exit(WidthMeasuredAfresh() == g_widthInMain ? 0 : 3); });
            g_widthInMain = WidthMeasuredAfresh();
            std::exit(g_widthInMain > 0 ? 1 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}
