// The style formatters of the program's own texts: the letters of sheets 4 and 7 with the
// bold and colour display preferences, and the popup formatter's one owned link.
#include <gtest/gtest.h>

#include <cstring>

#include "FormatterTestHost.h"
#include "PAL/system/MemBlock.h"
#include "TestApp.h"
#include "content/formatters/ExplorerStyleFormatter.h"
#include "content/formatters/SimpleStyleFormatter.h"
#include "content/references/LocationRecord.h"
#include "content/styles/StyleSheetInstall.h"

namespace {

class StyleFormatterTest : public PalTest {
protected:
    void SetUp() override
    {
        InstallStyleSheetManager();
        PalTest::SetUp();
        host.ui = *g_pApplication->UiServicesField();
    }

    static const VerseStyleGroup& Group(const u8* answer) { return *reinterpret_cast<const VerseStyleGroup*>(answer); }

    FormatterTestHost host;
};

constexpr u16 kUnchanged = 0x7777;

// What the letters of sheet 4 (popup_default) give with the preferences at their defaults.
struct LetterCase {
    u8 letter;
    u16 fontClass;   // kUnchanged: left as the caller set it
    u16 fontFlags;   // tells the entries apart
    u16 textColourPresent;
    u32 textColour;
};

TEST_F(StyleFormatterTest, SimpleLettersPickTheirSheetFourEntries)
{
    const LetterCase cases[] = {
        {'0', 1, 0x1000, 1, 0x000000},          // entry 0, the plain text
        {'x', 1, 0x1000, 1, 0x000000},          // any other letter: entry 0
        {'i', kUnchanged, 0x2001, 0, 0},        // entry 1, italic added
        {'b', kUnchanged, 0x2002, 0, 0},        // entry 2, bold added
        {'g', 4, 0x0000, 1, 0x00009D},          // entry 3, Greek, font class 4
        {'h', 2, 0x1000, 1, 0x000000},          // entry 0 in the Hebrew font, class 2
        {'r', kUnchanged, 0x1000, 1, 0x0000FF}, // entry 4, the reference link
    };
    CSimpleStyleFormatter formatter;
    for (const LetterCase& c : cases) {
        u16 fontClass = kUnchanged;
        const u8* answer = formatter.StyleForLetter(c.letter, &fontClass, 0);
        ASSERT_NE(answer, nullptr) << c.letter;
        const VerseStyleGroup& group = Group(answer);
        EXPECT_EQ(fontClass, c.fontClass) << c.letter;
        EXPECT_EQ(group.style.fontFlags, c.fontFlags) << c.letter;
        EXPECT_EQ(group.style.textColourPresent, c.textColourPresent) << c.letter;
        if (c.textColourPresent) {
            EXPECT_EQ(static_cast<u32>(group.style.textColour), c.textColour) << c.letter;
        }
        EXPECT_EQ(group.runFlags & kRunFlagWords, 0) << c.letter;
    }
}

TEST_F(StyleFormatterTest, DisplayPreferencesAdjustOnlyTheNamedLetters)
{
    CSimpleStyleFormatter formatter;
    u16 fontClass = 0;
    host.prefs.boldFormatting = 1;
    // Italic (an "or" of flags) becomes bold italic; the plain entry keeps its "set" flags.
    EXPECT_EQ(Group(formatter.StyleForLetter('i', &fontClass, 0)).style.fontFlags, 0x2003);
    EXPECT_EQ(Group(formatter.StyleForLetter('0', &fontClass, 0)).style.fontFlags, 0x1000);
    EXPECT_EQ(Group(formatter.StyleForLetter('x', &fontClass, 0)).style.fontFlags, 0x1000);

    host.prefs.boldFormatting = 0;
    host.prefs.applyColours = 0;
    const VerseStyleGroup link = Group(formatter.StyleForLetter('r', &fontClass, 0));
    EXPECT_EQ(link.style.textColourPresent, 0);
    EXPECT_EQ(link.style.underlineColourPresent, 0);
    EXPECT_EQ(link.style.underlineLines, 2);  // only the colours go
    const VerseStyleGroup bold = Group(formatter.StyleForLetter('b', &fontClass, 0));
    EXPECT_EQ(bold.style.fontFlags, 0x2002);
    EXPECT_EQ(bold.style.textColourPresent, 0);
    const VerseStyleGroup plain = Group(formatter.StyleForLetter('0', &fontClass, 0));
    EXPECT_EQ(plain.style.textColourPresent, 1);
    EXPECT_EQ(plain.style.underlineColourPresent, 1);
}

TEST_F(StyleFormatterTest, ExplorerLettersComeFromSheetSevenInEnglish)
{
    CExplorerStyleFormatter formatter;
    u16 fontClass = kUnchanged;
    // 'b' is no explorer letter: entry 0 (size step 3), not the sheet's title entry 1.
    const VerseStyleGroup b = Group(formatter.StyleForLetter('b', &fontClass, 0));
    EXPECT_EQ(fontClass, 1);
    EXPECT_EQ(b.style.sizeStep, 3);
    EXPECT_EQ(b.style.fontFlags, 0x1000);
    EXPECT_EQ(b.language, 0x454E);
    EXPECT_EQ(b.runFlags & kRunFlagWords, 0);

    host.prefs.boldFormatting = 1;
    fontClass = kUnchanged;
    const VerseStyleGroup i = Group(formatter.StyleForLetter('i', &fontClass, 0));
    EXPECT_EQ(fontClass, kUnchanged);
    EXPECT_EQ(i.style.fontFlags, 0x2003);  // entry 2, italic, made bold
    EXPECT_EQ(i.language, 0x454E);
}

TEST_F(StyleFormatterTest, WithoutStyleSheetsNoLetterChangesAnything)
{
    host.ui = nullptr;
    CSimpleStyleFormatter simple;
    CExplorerStyleFormatter explorer;
    u16 fontClass = 0;
    EXPECT_EQ(simple.StyleForLetter('b', &fontClass, 0), nullptr);
    EXPECT_EQ(explorer.StyleForLetter('i', &fontClass, 0), nullptr);
}

TEST(PopupLinkFormatter, OwnsOneLinkAndHandsOutCopies)
{
    CPopupLinkFormatter formatter;
    EXPECT_EQ(formatter.LinkAt(nullptr, nullptr), nullptr);
    EXPECT_EQ(formatter.ExpandTag(reinterpret_cast<const u8*>("x"), nullptr, nullptr, 0), nullptr);

    LocationRecord* link = LocationRecord::Create(kLocationTappedVerse, 1234, 0, nullptr, "John 3:16");
    ASSERT_NE(link, nullptr);
    formatter.SetLink(link);
    // Setting the stored record again keeps it alive (the sanitizer build sees a use after free).
    formatter.SetLink(link);
    ASSERT_EQ(formatter.GetLink(), link);
    EXPECT_STREQ(formatter.GetLink()->Text(), "John 3:16");

    LocationRecord* first = formatter.LinkAt(nullptr, nullptr);
    LocationRecord* second = formatter.LinkAt(nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, link);
    EXPECT_NE(first, second);
    EXPECT_EQ(MemBlockSize(first), MemBlockSize(link));
    EXPECT_EQ(std::memcmp(first, link, MemBlockSize(link)), 0);
    LocationRecord::Free(first);
    LocationRecord::Free(second);

    // A new record replaces (and frees) the old one; null clears.
    formatter.SetLink(LocationRecord::Create(kLocationBiblePosition, 7, 0, nullptr, nullptr));
    EXPECT_EQ(formatter.GetLink()->Value(), 7);
    formatter.SetLink(nullptr);
    EXPECT_EQ(formatter.LinkAt(nullptr, nullptr), nullptr);
}

}  // namespace
