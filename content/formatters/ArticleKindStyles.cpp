// The style letters of the article kinds: entries of the dictionaries' style sheets, of the
// built-in tables of each kind and synthesised styles, with the run's word flag, font class
// and language, the display preferences applied and white backgrounds tinted.
#include "content/formatters/ArticleFormatter.h"

#include <cstring>
#include <span>

#include "content/formatters/ArticleHost.h"
#include "content/formatters/FormatterHost.h"
#include "content/formatters/SheetStyle.h"
#include "content/formatters/StrongsArticleHooks.h"

namespace {

// A sheet must not be numbered 0 here, since KindRows and ApplyLetterStyle take 0 to mean a kind
// with a built-in table.
constexpr u16 kDefaultSheet = 8;
constexpr u16 kKind1Sheet = 9;
constexpr u16 kKind2Sheet = 10;
// A language is two ASCII letters with the first in the high byte: 0x45 is E and 0x4E is N.
constexpr u16 kEnglish = 0x454E;
constexpr u16 kGerman = 0x4445;
constexpr u16 kSpanish = 0x4553;
constexpr u16 kAnyLanguage = 0x4141;
// TintWhiteBackground replaces exactly this value with kTint, so a style that names white is shown
// tinted while a near-white keeps its colour.
constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kTint = 0xFFFF00;
constexpr u32 kBlue = 0x0000FF;

const DisplayPrefs& Prefs()
{
    // Without a host a default-made set answers. It is static so that the returned reference stays
    // valid after the call.
    static const DisplayPrefs kNone{};
    return g_pFormatterHost ? g_pFormatterHost->GetDisplayPrefs() : kNone;
}

// The complement is computed as an int, hence the cast back to 16 bits.
void ClearWords(u16& flags) { flags &= static_cast<u16>(~kRunFlagWords); }

// The synthesised styles: all zero, then a few fields set.
TextStyle Zero() { return TextStyle{}; }

TextStyle& Family(TextStyle& s, u16 family)
{
    // The setters below mark the groups they touch as present along with the value, and change
    // nothing else, so they can be chained on one style. They take a reference, so a chain has to
    // start from a named local.
    s.characterGroupPresent = 1;
    s.fontGroupPresent = 1;
    s.fontFamily = family;
    return s;
}

TextStyle F(u16 family)
{
    TextStyle s{};
    return Family(s, family);
}

TextStyle& Flags(TextStyle& s, u16 flags)
{
    s.characterGroupPresent = 1;
    s.fontGroupPresent = 1;
    // The flags are replaced, not added to: calling this with bold and then with italic leaves
    // italic alone, which is why BoldItalic passes both at once.
    s.fontFlags = static_cast<u16>(kFontFlagsSet | flags);
    return s;
}

TextStyle& Size(TextStyle& s, u16 step)
{
    s.characterGroupPresent = 1;
    s.fontGroupPresent = 1;
    // Step 0 counts as no size given; StyleForLetter does not remember it.
    s.sizeStep = step;
    return s;
}

TextStyle& Rise(TextStyle& s, i8 rise)
{
    s.characterGroupPresent = 1;
    s.fontGroupPresent = 1;
    // The present flag tells a stated rise of 0 from none at all. BlueLinkRise(0) depends on this,
    // and so does StyleForLetter when it remembers rises.
    s.risePresent = 1;
    s.rise = rise;
    return s;
}

TextStyle& Blue(TextStyle& s)
{
    s.characterGroupPresent = 1;
    s.textColourPresent = 1;
    s.textColour = kBlue;
    return s;
}

TextStyle& Inverse(TextStyle& s)
{
    s.characterGroupPresent = 1;
    s.textColourPresent = 1;
    s.textColour = kWhite;
    s.backColourPresent = 1;
    s.backColour = 0;
    return s;
}

// One line under the text in the text colour.
TextStyle& Link(TextStyle& s)
{
    s.characterGroupPresent = 1;
    s.underlineGroupPresent = 1;
    s.underlinePosition = 1;
    s.spansPresent = 1;
    s.underlineSpansSpace = 0;
    // The count is one more than the lines drawn: 2 stands for one line here and in BlackLine,
    // while 1 stands for none in Kind3Entry.
    s.underlineLines = 2;
    s.textColourLinePresent = 1;
    s.lineInTextColour = 1;
    return s;
}

// One black line below (position 1) or through the middle (2) of the text.
TextStyle& BlackLine(TextStyle& s, u16 position)
{
    s.characterGroupPresent = 1;
    s.underlineGroupPresent = 1;
    s.underlinePosition = position;
    s.underlineLines = 2;
    s.underlineColourPresent = 1;
    s.underlineColour = 0;
    return s;
}

TextStyle Background(u32 colour)
{
    // The colour is set behind the characters and behind the paragraph, two separate fields that
    // TintWhiteBackground also checks one by one.
    TextStyle s{};
    s.characterGroupPresent = 1;
    s.backColourPresent = 1;
    s.backColour = colour;
    s.paragraphGroupPresent = 1;
    s.paragraphColourPresent = 1;
    s.paragraphColour = colour;
    return s;
}

// These makers return whole styles by value. A style that needs two properties is built by
// chaining setters, since assigning one maker's result over another would lose the first.
TextStyle Bold() { TextStyle s{}; return Flags(s, kFontFlagBold); }
TextStyle Italic() { TextStyle s{}; return Flags(s, kFontFlagItalic); }
TextStyle BoldItalic() { TextStyle s{}; return Flags(s, kFontFlagBold | kFontFlagItalic); }
TextStyle SizeRise(u16 step, i8 rise) { TextStyle s{}; return Rise(Size(s, step), rise); }
TextStyle LinkRise(i8 rise) { TextStyle s{}; return Rise(Link(s), rise); }
TextStyle BlueLinkRise(i8 rise) { TextStyle s{}; return Rise(Link(Blue(s)), rise); }
TextStyle BoldIn(u16 family) { TextStyle s = F(family); return Flags(s, kFontFlagBold); }
TextStyle InverseBoldIn(u16 family) { TextStyle s = BoldIn(family); return Inverse(s); }

// Family 1, a step lower at any text size but the first.
TextStyle LowerableSymbol()
{
    // The preference is read at each call, so a changed text size takes effect at the next run
    // with this style.
    TextStyle s = F(1);
    if (Prefs().textSize != 0)
        Rise(s, -1);
    return s;
}

// The built-in tables' entries. "Reset" shows the text plainly on white in the family.
TextStyle Plain(u16 family)
{
    // Hidden off, rise 0 and unweighted flags are stated outright with their present flags instead
    // of being left out, which sets this apart from a style with just a family.
    TextStyle s{};
    s.hiddenPresent = 1;
    s.hidden = 0;
    Family(s, family);
    s.sizeStep = 3;
    s.fontFlags = kFontFlagsSet;
    s.risePresent = 1;
    s.rise = 0;
    return s;
}

TextStyle Reset(u16 family)
{
    // Black on white is what is written here, but FinishStyle later turns both whites into kTint
    // unless the colours were stripped first.
    TextStyle s = Plain(family);
    s.textColourPresent = 1;
    s.textColour = 0;
    s.backColourPresent = 1;
    s.backColour = kWhite;
    s.paragraphGroupPresent = 1;
    s.paragraphColourPresent = 1;
    s.paragraphColour = kWhite;
    s.lineFeedPresent = 1;
    s.lineFeedAsSpace = 0;
    return s;
}

TextStyle Kind3Entry(u16 entry)
{
    // The numbers are positions in the built-in table, which kKind3Rows refers to. Those from 8
    // on, such as the 8 it uses for several letters, take the default.
    switch (entry) {
    case 0:
        return Reset(11);
    case 1:
        return Plain(11);
    case 2:
        return Italic();
    case 3: {
        TextStyle s{};
        return Link(Blue(s));
    }
    case 4:
        return BoldItalic();
    case 5:
    case 6:
    case 7: {
        TextStyle s = Plain(1);
        s.paragraphGroupPresent = 1;
        s.lineFeedPresent = 1;
        s.lineFeedAsSpace = 0;
        // Entry 5 is finished at this point; 6 and 7 go on to the underline, extras and margins.
        if (entry == 5)
            return s;
        // An underline group that draws no line, both extras, alignment 1 and zero margins.
        s.underlineGroupPresent = 1;
        s.underlinePosition = 0;
        s.spansPresent = 1;
        s.underlineSpansSpace = 0;
        s.underlineLines = 1;
        s.underlineColourPresent = 1;
        s.underlineColour = 0;
        s.textColourLinePresent = 1;
        s.lineInTextColour = 1;
        s.extraGroupPresent = 1;
        s.firstExtraPresent = 1;
        s.secondExtraPresent = 1;
        s.alignment = 1;
        s.marginGroupPresent = 1;
        s.leftMarginPresent = 1;
        s.rightMarginPresent = 1;
        s.firstLineIndentPresent = 1;
        return s;
    }
    default: {
        // The flags hold no weight yet. The rows for c, s, k, d and m put bold or bold italic over
        // this entry with Flags, keeping family 5 and size step 3.
        TextStyle s = F(5);
        s.sizeStep = 3;
        s.fontFlags = kFontFlagsSet;
        return s;
    }
    }
}

TextStyle Kind5Entry(u16 entry)
{
    // The positions that kKind5Rows refers to run from 0 to 5, the last one being the default.
    switch (entry) {
    case 0:
        return Reset(7);
    case 1:
        return Plain(5);
    case 2:
        return Italic();
    case 3: {
        // Flags and Rise leave the family and size alone, so the result is family 5, bold, size
        // step 2, lowered by 1 and underlined.
        TextStyle s = F(5);
        Flags(s, kFontFlagBold);
        s.sizeStep = 2;
        Rise(s, -1);
        return Link(s);
    }
    case 4:
        return Bold();
    default:
        return BoldItalic();
    }
}

}  // namespace

// What a style letter of an article kind gives. Rows are searched in order; a row with no
// letters stands for every letter the rows before it do not name.
enum Words : u8 { kWordsKept, kWordsOn, kWordsOff };

// The values are separate bits tested with &, so a row can join them: kind 3's last row has 8 | 16
// = 24. A new one needs the next free bit and must fit the u8 field.
enum LetterSpecial : u8 {
    kNoSpecial = 0,
    kBackFromParagraph = 1,  // the background takes the paragraph's colour
    kSmallCaps = 2,          // the family follows the run before: 8 after 7, else 9
    kSizeOfSaved = 4,        // the size and rise remembered from an earlier run
    kRemembersRunBefore = 8, // the run before's size and rise are remembered first
    kLeavesSaved = 16,       // what is remembered stays as it was
};

// Negative because 0 is a real sheet entry, used by the last rows of the sheet kinds.
constexpr i8 kNoSheet = -1;
// Not 0, because rows such as b and i of kind 1 ask for font class 0 outright.
constexpr u8 kClassOfRun = 0xFF;

// Rows name just the fields that differ from these defaults, so a row without words turns the word
// flag on. Designated initialisers have to follow the order of declaration, so moving a field here
// breaks the tables.
struct ArticleLetterStyle {
    // Null makes the row match whatever letter reaches it, so such a row has to come last in its
    // table.
    const char* letters = nullptr;
    i8 sheetEntry = kNoSheet;        // an entry of the kind's style sheet
    TextStyle (*make)() = nullptr;   // else a style made here; neither: the run before's stays
    u8 fontClass = kClassOfRun;      // else the class the kind starts its runs in
    Words words = kWordsOn;
    u8 family = 0;                   // a font family put over the style, 0 none
    u8 special = kNoSpecial;
};

namespace {

const ArticleLetterStyle* FindRow(std::span<const ArticleLetterStyle> rows, u8 letter)
{
    // strchr also finds a string's terminating NUL, so letter 0 would match the first row with
    // letters; the test sends it to the row without letters instead.
    for (const ArticleLetterStyle& row : rows)
        if (!row.letters || (letter != 0 && std::strchr(row.letters, letter)))
            return &row;
    return nullptr;
}

// A row's make is a plain function pointer without arguments, so makers that take a family or a
// rise need a wrapper like these or a lambda without captures.
TextStyle Reset11() { return Reset(11); }
TextStyle Reset1() { return Reset(1); }
TextStyle F1() { return F(1); }
TextStyle F10() { return F(10); }
TextStyle F11() { return F(11); }
TextStyle F12() { return F(12); }
TextStyle BoldIn5() { return BoldIn(5); }
TextStyle InverseBoldIn5() { return InverseBoldIn(5); }
TextStyle LinkLowered() { return LinkRise(-1); }
TextStyle BlueLink() { return BlueLinkRise(0); }
TextStyle BlueLinkLowered() { return BlueLinkRise(-1); }
TextStyle Lowered3() { return SizeRise(2, -3); }
TextStyle Raised1() { return SizeRise(2, 1); }
TextStyle BlueText()
{
    TextStyle s{};
    return Blue(s);
}

// Style sheet 8: the articles of no kind, their words never looked up.
constexpr ArticleLetterStyle kDefaultRows[] = {
    {.letters = "acf", .sheetEntry = 1, .words = kWordsOff},
    {.letters = "u", .sheetEntry = 2, .words = kWordsOff},
    {.sheetEntry = 0, .words = kWordsOff},
};

// Style sheet 9.
constexpr ArticleLetterStyle kKind1Rows[] = {
    {.letters = "a", .make = F12, .words = kWordsOff},
    {.letters = "b", .sheetEntry = 6, .fontClass = 0, .words = kWordsKept},
    {.letters = "d", .sheetEntry = 2},
    {.letters = "g", .make = Zero, .fontClass = 4, .words = kWordsKept},
    {.letters = "j", .make = Zero, .fontClass = 7, .words = kWordsKept},
    {.letters = "k", .make = Zero, .fontClass = 2, .words = kWordsKept},
    {.letters = "h", .sheetEntry = 8},
    {.letters = "i", .sheetEntry = 5, .fontClass = 0, .words = kWordsKept},
    {.letters = "l", .sheetEntry = 9},
    {.letters = "n", .sheetEntry = 10, .words = kWordsKept},
    {.letters = "p", .sheetEntry = 3},
    {.letters = "r", .sheetEntry = 4, .words = kWordsOff},
    {.letters = "s", .sheetEntry = 6, .words = kWordsKept},
    {.letters = "t", .sheetEntry = 7},
    {.letters = "w", .sheetEntry = 1},
    {.sheetEntry = 0},
};

// Style sheet 10.
constexpr ArticleLetterStyle kKind2Rows[] = {
    {.letters = "2", .sheetEntry = 8, .words = kWordsOff},
    {.letters = "3", .sheetEntry = 9, .words = kWordsOff, .family = 9},
    {.letters = "4", .sheetEntry = 11, .words = kWordsOff},
    {.letters = "5", .sheetEntry = 12, .words = kWordsOff, .family = 10},
    {.letters = "a", .sheetEntry = 18, .special = kBackFromParagraph},
    {.letters = "b", .sheetEntry = 13, .fontClass = 0, .words = kWordsOff},
    {.letters = "c", .sheetEntry = 1, .words = kWordsOff},
    {.letters = "d", .sheetEntry = 2, .words = kWordsOff},
    {.letters = "e", .sheetEntry = 17, .fontClass = 6, .words = kWordsOff},
    {.letters = "f", .sheetEntry = 4, .words = kWordsOff},
    {.letters = "gvwy", .sheetEntry = 6},
    {.letters = "h", .sheetEntry = 7, .words = kWordsOff, .family = 10},
    {.letters = "i", .sheetEntry = 14, .fontClass = 0},
    {.letters = "j", .make = F1, .fontClass = 7},
    {.letters = "k", .make = F1, .fontClass = 4},
    {.letters = "l", .sheetEntry = 15, .words = kWordsOff},
    {.letters = "mqtx", .sheetEntry = 14},
    {.letters = "n", .sheetEntry = 3, .words = kWordsOff},
    {.letters = "o", .sheetEntry = 10, .words = kWordsOff},
    {.letters = "p", .sheetEntry = 5, .words = kWordsOff},
    {.letters = "r", .sheetEntry = 6, .words = kWordsOff},
    {.letters = "s", .special = kSmallCaps},
    {.letters = "u", .sheetEntry = 16, .words = kWordsOff},
    {.letters = "1", .sheetEntry = 0, .words = kWordsOff},
    {.sheetEntry = 0},
};

// Kind 3's built-in table. Each run remembers its size and rise for the letters h and j.
constexpr ArticleLetterStyle kKind3Rows[] = {
    {.letters = "1", .make = [] { return Kind3Entry(0); }},
    {.letters = "a", .make = [] { return Kind3Entry(1); }},
    {.letters = "b", .make = [] { return Kind3Entry(2); }},
    {.letters = "cs", .make = [] { TextStyle s = Kind3Entry(8); return Flags(s, kFontFlagBold); }},
    {.letters = "k", .make = [] { TextStyle s = Kind3Entry(8); return Flags(s, kFontFlagBold); }, .words = kWordsOff},
    {.letters = "dm", .make = [] { TextStyle s = Kind3Entry(8); return Flags(s, kFontFlagBold | kFontFlagItalic); }},
    {.letters = "e", .make = F12},
    {.letters = "f", .make = F11},
    {.letters = "g", .make = [] { return SizeRise(2, -4); }, .special = kLeavesSaved},
    {.letters = "i", .make = [] { return SizeRise(2, 1); }, .special = kLeavesSaved},
    {.letters = "hj", .special = kSizeOfSaved},
    {.letters = "l", .make = [] { return Kind3Entry(5); }, .fontClass = 8, .words = kWordsOff},
    {.letters = "n", .make = [] { return Kind3Entry(8); }},
    {.letters = "o", .make = F1, .fontClass = 7},
    {.letters = "p", .make = F1, .fontClass = 4},
    {.letters = "q", .make = [] { return Kind3Entry(2); }, .words = kWordsOff},
    {.letters = "r", .make = [] { return Kind3Entry(3); }, .words = kWordsOff},
    {.letters = "vw", .make = [] { return Kind3Entry(3); }},
    {.make = [] { return Kind3Entry(0); }, .special = kRemembersRunBefore | kLeavesSaved},
};

// Letters e and o set backgrounds of their own, 0xFFFFC0 and 0xA3E0ED. Neither equals kWhite, so
// both survive the tinting that changes the background of the last row.
constexpr ArticleLetterStyle kKind5Rows[] = {
    {.letters = "a", .make = F1, .fontClass = 7, .words = kWordsOff},
    {.letters = "g", .make = F1, .fontClass = 4, .words = kWordsOff},
    {.letters = "p", .make = F1, .fontClass = 9, .words = kWordsOff},
    {.letters = "bj", .make = [] { return Kind5Entry(4); }},
    {.letters = "c", .make = F12, .words = kWordsOff},
    {.letters = "d", .make = [] { TextStyle s{}; s.fontGroupPresent = 1; return BlackLine(Rise(s, 0), 1); }},
    {.letters = "e", .make = [] { return Background(0xFFFFC0); }},
    {.letters = "o", .make = [] { return Background(0xA3E0ED); }},
    {.letters = "f", .make = BlueText},
    {.letters = "i", .make = [] { return Kind5Entry(2); }},
    {.letters = "l", .make = [] { return Kind5Entry(5); }},
    {.letters = "m", .make = [] { return Kind5Entry(1); }},
    {.letters = "n", .make = [] { return SizeRise(2, -5); }, .words = kWordsOff},
    {.letters = "s", .make = Raised1, .words = kWordsOff},
    {.letters = "t", .make = F10, .words = kWordsOff},
    {.letters = "u", .make = [] { TextStyle s = F(5); return Rise(Size(s, 2), -1); }, .words = kWordsOff},
    {.letters = "w", .make = [] { return Kind5Entry(3); }, .words = kWordsOff},
    {.letters = "x", .make = [] { TextStyle s{}; return BlackLine(s, 2); }},
    {.letters = "y", .make = Zero},
    {.make = [] { return Kind5Entry(0); }},
};

// Letter 2 shows how family works: Reset11 is made whole first and family 5 is then put over its
// 11, so the rest matches the last row. Letter c sets just the paragraph's alignment and no font.
constexpr ArticleLetterStyle kKind6Rows[] = {
    {.letters = "2", .make = Reset11, .family = 5},
    {.letters = "ab", .make = Bold},
    {.letters = "c", .make = [] { TextStyle s{}; s.paragraphGroupPresent = 1; s.alignment = 2; return s; }},
    {.letters = "e", .make = BoldIn5, .words = kWordsOff},
    {.letters = "g", .make = F1, .fontClass = 4, .words = kWordsOff},
    {.letters = "h", .make = F1, .fontClass = 2, .words = kWordsOff},
    {.letters = "i", .make = Italic},
    {.letters = "l", .make = LinkLowered},
    {.letters = "m", .make = F12, .words = kWordsOff},
    {.letters = "r", .make = BlueLink, .words = kWordsOff},
    {.letters = "w", .make = LinkLowered, .words = kWordsOff},
    {.letters = "s", .make = Lowered3, .words = kWordsOff},
    {.make = Reset11},
};

// Kinds 7 (English about German) and 8 (German about English).
constexpr ArticleLetterStyle kKinds7And8Rows[] = {
    {.letters = "ai", .make = Italic},
    {.letters = "b", .make = Bold},
    {.letters = "cdl", .make = Zero, .words = kWordsOff},
    {.letters = "ekg", .make = Zero},
    {.letters = "f", .make = F11},
    {.letters = "h", .make = BoldIn5, .words = kWordsOff},
    {.letters = "m", .make = F1, .fontClass = 7, .words = kWordsOff},
    {.letters = "n", .family = 5},
    {.letters = "o", .make = Italic, .words = kWordsOff},
    {.letters = "p", .make = LowerableSymbol, .words = kWordsOff},
    {.letters = "s", .make = Lowered3, .words = kWordsOff},
    {.letters = "t", .make = InverseBoldIn5, .words = kWordsOff},
    {.letters = "u", .make = Raised1, .words = kWordsOff},
    {.letters = "w", .make = LinkLowered, .words = kWordsOff},
    {.make = Reset11},
};

// Kinds 9 (Spanish), 10 (English about Spanish) and 12; kind 12's own rows come first.
constexpr ArticleLetterStyle kKind12Rows[] = {
    {.letters = "p", .make = Reset11},
    {.letters = "w", .make = LinkLowered, .words = kWordsOff},
};

// Kind 12 shares these rows but finds its own p and w first: its p is a full reset where this
// table gives an empty style, and its w is a lowered link without the blue. Changing another
// letter here changes kinds 9, 10 and 12 together.
constexpr ArticleLetterStyle kKinds9To12Rows[] = {
    {.letters = "ad", .make = Reset11},
    {.letters = "b", .make = Bold},
    {.letters = "c", .make = Zero, .words = kWordsOff},
    {.letters = "ekgp", .make = Zero},
    {.letters = "h", .make = BoldIn5, .words = kWordsOff},
    {.letters = "i", .make = Italic},
    {.letters = "l", .make = BlueText},
    {.letters = "n", .make = Reset11, .family = 5},
    {.letters = "r", .make = LowerableSymbol, .words = kWordsOff},
    {.letters = "s", .make = Lowered3, .words = kWordsOff},
    {.letters = "t", .make = InverseBoldIn5, .words = kWordsOff},
    {.letters = "w", .make = BlueLinkLowered, .words = kWordsOff},
    {.letters = "y", .make = F1, .fontClass = 7, .words = kWordsOff},
    {.make = Reset11},
};

// Letter d alone changes the size, to step 4, leaving family, flags and rise unstated.
constexpr ArticleLetterStyle kKind13Rows[] = {
    {.letters = "a", .make = F12},
    {.letters = "b", .make = Bold},
    {.letters = "c", .make = Zero, .words = kWordsOff},
    {.letters = "d", .make = [] { TextStyle s{}; return Size(s, 4); }},
    {.letters = "g", .make = F1, .fontClass = 3, .words = kWordsOff},
    {.letters = "h", .make = BoldIn5},
    {.letters = "i", .make = Italic},
    {.letters = "n", .make = Reset11, .family = 5},
    {.letters = "p", .make = [] { TextStyle s = F(5); return Flags(s, kFontFlagItalic); }},
    {.letters = "s", .make = Lowered3, .words = kWordsOff},
    {.letters = "u", .make = [] { return SizeRise(2, 2); }, .words = kWordsOff},
    {.letters = "vw", .make = BlueLinkLowered, .words = kWordsOff},
    {.letters = "y", .make = F1, .fontClass = 7, .words = kWordsOff},
    {.make = Reset11},
};

// Unlike the other built-in tables, this one resets to family 1. It has no word or symbol rows, so
// letters other than b, i and r show as plain text with the word flag on.
constexpr ArticleLetterStyle kKind11Rows[] = {
    {.letters = "b", .make = Bold},
    {.letters = "i", .make = Italic},
    {.letters = "r", .make = BlueLink, .words = kWordsOff},
    {.make = Reset1},
};

// The rows of a kind and the style sheet its entries come from (0 for none).
struct KindRows {
    // The spans point at tables that live as long as the program, so a KindRows can be returned by
    // value.
    std::span<const ArticleLetterStyle> rows = {};
    // Empty for kinds without rows of their own; the search then finds nothing and goes on to
    // rows.
    std::span<const ArticleLetterStyle> ownRows = {};  // searched first
    u16 sheet = 0;
};

// Kinds without a case, 0 among them, get the default sheet. Kind 4 would too, but StyleForLetter
// hands it to the hooks before asking. A table given as rows must end with a row without letters,
// because StyleForLetter uses the row found there without a null test.
KindRows RowsOfKind(u16 kind)
{
    switch (kind) {
    case 1:
        return {.rows = kKind1Rows, .sheet = kKind1Sheet};
    case 2:
        return {.rows = kKind2Rows, .sheet = kKind2Sheet};
    case 3:
        return {.rows = kKind3Rows};
    case 5:
        return {.rows = kKind5Rows};
    case 6:
        return {.rows = kKind6Rows};
    case 7:
    case 8:
        return {.rows = kKinds7And8Rows};
    case 9:
    case 10:
        return {.rows = kKinds9To12Rows};
    case 11:
        return {.rows = kKind11Rows};
    case 12:
        return {.rows = kKinds9To12Rows, .ownRows = kKind12Rows};
    case 13:
        return {.rows = kKind13Rows};
    default:
        return {.rows = kDefaultRows, .sheet = kDefaultSheet};
    }
}

// The languages of kinds 7 to 10: the article's own, and the letter that marks the other.
struct KindLanguages {
    u16 own;
    u8 otherLetter;
    u16 other;
};

// Indexed by kind - 7, so the order is fixed: kind 9 takes the third entry, Spanish with e marking
// English.
constexpr KindLanguages kKinds7To10Languages[] = {
    {kGerman, 'e', kEnglish},
    {kEnglish, 'e', kGerman},
    {kSpanish, 'e', kEnglish},
    {kEnglish, 'k', kSpanish},
};

// The language of a run; g is any language, and i and b keep the language around them.
void SetRunLanguage(u16 kind, u8 letter, u16& language)
{
    // Letters other than g, the marker, i and b go back to the article's own language. In kind 7
    // an e run is English, an i run after it stays English, and a following d run is German again.
    // The language is passed by reference because the kept cases depend on the run before.
    if (kind >= 7 && kind <= 10) {
        const KindLanguages& languages = kKinds7To10Languages[kind - 7];
        if (letter == 'g')
            language = kAnyLanguage;
        else if (letter == languages.otherLetter)
            language = languages.other;
        else if (letter != 'i' && letter != 'b')
            language = languages.own;
    } else if (kind == 12) {
        // Kind 12 changes the language for g alone, and kind 13 for no letter; otherwise they keep
        // what the current style already holds.
        if (letter == 'g')
            language = kAnyLanguage;
    } else if (kind != 13) {
        language = kEnglish;
    }
}

// The font class of the symbol letters, which follows the language of the kind.
u16 SymbolClass(u16 kind, u8 letter, u16 fontClass)
{
    // The rows of these symbol letters name no font class, so without this they would stay in
    // class 1. The class depends on the kind: p gives 10 in kind 7 and 6 in kind 8, r gives 11 in
    // kind 9 and 6 in kind 10.
    if (letter == 'p' && (kind == 7 || kind == 8))
        return kind == 7 ? 10 : 6;
    if (letter == 'r' && (kind == 9 || kind == 10))
        return kind == 9 ? 11 : 6;
    return fontClass;
}

}  // namespace

void CArticleFormatter::SheetEntry(u16 sheet, u16 entry)
{
    // When the entry cannot be loaded the run gets an empty style rather than keeping the one
    // before; the run flags and language are not touched by this fallback.
    if (!LoadSheetStyle(sheet, entry, false, &m_currentStyle))
        m_currentStyle.style = TextStyle{};
}

void CArticleFormatter::FinishStyle(u16 kind)
{
    // The order of the steps matters. Colours are stripped before the tint, so that the tint
    // applies to those still present. The family is noted last of the font changes, after
    // ApplyLetterStyle has read the old value to choose kind 2's small capitals. A style without a
    // family, such as Zero or BlueText, leaves the noted one standing.
    TextStyle& s = m_currentStyle.style;
    const DisplayPrefs& prefs = Prefs();
    if (prefs.boldFormatting)
        ForceBoldStyle(&s);
    if (!prefs.applyColours)
        StripStyleColours(&s);
    // Kind 1 and the default style leave the last font family alone.
    if (kind != 0 && kind != 1 && s.characterGroupPresent && s.fontGroupPresent && s.fontFamily != 0)
        m_lastFontFamily = s.fontFamily;
    TintWhiteBackground();
}

void CArticleFormatter::TintWhiteBackground()
{
    // Articles are shown on a tinted background.
    TextStyle& s = m_currentStyle.style;
    // Both colours are compared exactly and separately, and a colour whose present flag is off is
    // left alone even if its field holds white.
    if (s.backColourPresent && s.backColour == kWhite)
        s.backColour = kTint;
    if (s.paragraphColourPresent && s.paragraphColour == kWhite)
        s.paragraphColour = kTint;
}

const u8* CArticleFormatter::StyleForLetter(u8 letter, u16* outFontClass, u16 textPos)
{
    // Stands in when the caller wants no font class, so that the steps below can write through cls
    // without testing it.
    u16 fontClass = 1;
    u16* cls = outFontClass ? outFontClass : &fontClass;
    const u16 kind = KindAt(textPos);
    // The hooks do the whole job for kind 4: none of the steps below, FinishStyle included, is
    // applied here to their result.
    if (kind == 4)
        return g_pStrongsArticleHooks ? g_pStrongsArticleHooks->styleForLetter(*this, letter, cls) : nullptr;
    const KindRows kindRows = RowsOfKind(kind);
    // A kind's own rows are searched first so that they override the shared ones letter by letter.
    const ArticleLetterStyle* row = FindRow(kindRows.ownRows, letter);
    if (!row)
        row = FindRow(kindRows.rows, letter);
    ApplyLetterStyle(*row, kindRows.sheet, cls);
    // Kind 3's runs remember their size and rise for a later h or j.
    if (kind == 3 && !(row->special & kLeavesSaved)) {
        // After an a run, which has size step 3 and rise 0, a g run with step 2 and rise -4 leaves
        // the saved pair alone, so a following h returns to 3 and 0. Size and rise are saved
        // separately: an n run states a size but no rise, and the older rise stays.
        const TextStyle& style = m_currentStyle.style;
        if (style.sizeStep != 0)
            m_savedSizeStep = style.sizeStep;
        if (style.risePresent)
            m_savedRise = style.rise;
    }
    *cls = SymbolClass(kind, letter, *cls);
    // Called after the row is applied, on the language left by the run before, which some letters
    // keep. The pointer returned below is to the member itself, so the next call overwrites what
    // it shows.
    SetRunLanguage(kind, letter, m_currentStyle.language);
    FinishStyle(kind);
    return reinterpret_cast<const u8*>(&m_currentStyle);
}

void CArticleFormatter::ApplyLetterStyle(const ArticleLetterStyle& row, u16 sheet, u16* outFontClass)
{
    // A reference to the member, not a copy: SheetEntry loads into the same style, and the lines
    // after it work on what was loaded.
    TextStyle& s = m_currentStyle.style;
    u16& flags = m_currentStyle.runFlags;
    // Every kind starts a run in font class 1; the built-in kinds also mark its words.
    *outFontClass = 1;
    // Rows with kWordsKept leave the flag as it stands at this point. They occur just in kind 1,
    // which has a sheet, so there the flag carries over from the run before.
    if (sheet == 0)
        flags |= kRunFlagWords;
    // Has to come before the style is replaced below. After a g run of kind 3, a letter without a
    // row, such as z, saves step 2 and rise -4 here and then resets, so a later h gives 2 and -4
    // again.
    if (row.special & kRemembersRunBefore) {
        m_savedSizeStep = s.sizeStep;
        m_savedRise = s.rise;
    }
    // The first source that applies wins: sheet entry, maker, saved size, small capitals. A row
    // with none of them keeps the style of the run before, as letter n of kinds 7 and 8 does,
    // changing just its family below.
    if (row.sheetEntry != kNoSheet)
        SheetEntry(sheet, static_cast<u16>(row.sheetEntry));
    else if (row.make)
        s = row.make();
    else if (row.special & kSizeOfSaved)
        s = SizeRise(m_savedSizeStep, m_savedRise);
    else if (row.special & kSmallCaps)
        s = F(m_lastFontFamily == 7 ? 8 : 9);
    // Put on after the style is chosen, since the assignments above would overwrite it.
    if (row.family != 0)
        Family(s, row.family);
    // Used by letter a of kind 2. It runs before FinishStyle, so a white copied from the paragraph
    // is still tinted.
    if (row.special & kBackFromParagraph) {
        s.characterGroupPresent = 1;
        s.backColourPresent = 1;
        s.backColour = u32(s.paragraphColour);
    }
    if (row.fontClass != kClassOfRun)
        *outFontClass = row.fontClass;
    // The row has the last word: kWordsOff clears the flag even where a built-in kind has just set
    // it above.
    if (row.words == kWordsOn)
        flags |= kRunFlagWords;
    else if (row.words == kWordsOff)
        ClearWords(flags);
}
