// The text view under test: a screen with a plain window to draw into, a UI services
// object with fonts of fixed widths, a formatter whose styles and tag expansions each
// test sets, and a view on a free rectangle.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/FontInterfaces.h"
#include "PAL/drawing/FontRequest.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/textview/MarkupToken.h"
#include "PAL/textview/TextFormatter.h"
#include "PAL/textview/TextView.h"

namespace textview_test {

// Families 1 and 2 (font ids 2 and 3), which no built-in factory serves: every character
// is 6 or 8 pixels wide; sizes 0..1 draw in standard font 0, sizes 2..3 in the taller 2.
constexpr u16 kNarrowFontId = 2;
constexpr u16 kWideFontId = 3;
constexpr i16 kNarrowWidth = 6;
constexpr i16 kWideWidth = 8;

class FixedFontFactory : public CFontFactory {
public:
    CFont* CreateFont(u32 key) override;
    std::vector<FontSpec> selected;
};

// A style record as a formatter hands it over: 78 bytes in native order, then runFlags
// and language.
struct StyleRecord {
    u8 bytes[82] = {};
    StyleRecord& TextColour(u32 rgb);
    StyleRecord& BackColour(u32 rgb);
    StyleRecord& Font(u16 fontId, u16 sizeStep = 0, u16 flags = 0);
    StyleRecord& Rise(std::int8_t rise);
    StyleRecord& Line(u16 position, u16 lineStyle, u32 colour, u8 wordsOnly = 1);
    StyleRecord& ParaColour(u32 rgb);
    StyleRecord& BreaksAsSpaces(u8 on);
    StyleRecord& ParaValues(i16 a, i16 b);
    StyleRecord& Align(u16 alignment);
    StyleRecord& Margins(i16 left, i16 right, i16 first);
    StyleRecord& Hidden(u8 on);
    StyleRecord& RunFlags(u16 flags, u16 language);

private:
    void Put16(int offset, u16 v);
    void Put32(int offset, u32 v);
};

struct Expansion {
    u16 consumed;      // bytes after "$@" the tag claims
    std::string text;  // may hold NUL bytes
};

class TestFormatter : public CTextFormatter {
public:
    void* ExpandTag(const u8* tag, u16* outConsumed, u16* ioEstimate, u16 textPos) override;
    const u8* StyleForLetter(u8 letter, u16* outFontClass, u16 textPos) override;
    LocationRecord* LinkAt(CTextView*, u32*) override { return nullptr; }

    std::string initialText;  // with its NUL added; empty = none
    std::map<u8, Expansion> expansions;
    std::map<u8, StyleRecord> styles;
    std::map<u8, u16> fontClasses;
    // Tag 'x' takes a count byte and that many argument bytes, and expands to the
    // arguments with every NUL shown as '_'; the arguments it saw are kept here.
    std::vector<std::string> countedArguments;
    u32 expandCalls = 0;
};

class TestTextView : public CTextView {
public:
    TestTextView(CPALForm* form, CUiServices** ui, PalRect bounds, u16 scrollBarID = 0);
    CRegionAdaptor region;
    using CTextView::m_stateCacheCount;
    void ClearDrawnFlags()
    {
        for (TextLine& line : m_lines)
            line.drawn = 0;
    }
};

// A text block holding the bytes and a NUL.
void* TextBlock(const std::string& bytes);
// A point packed as the view's hit tests take it: x in the low half, y in the high.
inline u32 Point(int x, int y) { return static_cast<u32>(x) | static_cast<u32>(y) << 16; }
std::string TextOf(const CTextView& view);
// The words of the laid-out text as they show: one space where spaces stood, '|' for a
// paragraph break, '/' for a line break, other codes left out.
std::string ShownWords(const CTextView& view);

class TextViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A view of the given size at (0, 0) with this fixture's formatter, its base style
    // the narrow font.
    TestTextView& MakeView(i16 width, i16 height, u16 scrollBarID = 0);
    static u32 Pixel(int x, int y);

    CUiServices* ui = nullptr;
    FixedFontFactory* fonts = nullptr;
    TestFormatter formatter;
    std::unique_ptr<CPALForm> form;
    std::unique_ptr<TestTextView> view;
    HWND window;
    i16 smallHeight = 0;  // line heights of standard fonts 0 and 2
    i16 largeHeight = 0;
};

}  // namespace textview_test
