// The style letters of the article kinds: entries of the dictionaries' style sheets, of the
// built-in tables of each kind and synthesised styles, with the run's word flag, font class
// and language, the display preferences applied and white backgrounds tinted.
#include "content/formatters/ArticleFormatter.h"
#include "content/formatters/ArticleHost.h"
#include "content/formatters/FormatterHost.h"
#include "content/formatters/SheetStyle.h"
#include "content/formatters/StrongsArticleHooks.h"

namespace {

constexpr u16 kDefaultSheet = 8;
constexpr u16 kKind1Sheet = 9;
constexpr u16 kKind2Sheet = 10;
constexpr u16 kEnglish = 0x454E;
constexpr u16 kGerman = 0x4445;
constexpr u16 kSpanish = 0x4553;
constexpr u16 kAnyLanguage = 0x4141;
constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kTint = 0xFFFF00;
constexpr u32 kBlue = 0x0000FF;

const DisplayPrefs& Prefs()
{
    static const DisplayPrefs kNone{};
    return g_pFormatterHost ? g_pFormatterHost->GetDisplayPrefs() : kNone;
}

// Most kinds start a run in font class 1 with its words marked; the letter may turn them off.
TextStyle& WordRun(VerseStyleGroup& current, u16* outFontClass)
{
    *outFontClass = 1;
    current.runFlags |= kRunFlagWords;
    return current.style;
}

void ClearWords(u16& flags) { flags &= static_cast<u16>(~kRunFlagWords); }

// The synthesised styles: all zero, then a few fields set.
TextStyle Zero() { return TextStyle{}; }

TextStyle& Family(TextStyle& s, u16 family)
{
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
    s.fontFlags = static_cast<u16>(kFontFlagsSet | flags);
    return s;
}

TextStyle& Size(TextStyle& s, u16 step)
{
    s.characterGroupPresent = 1;
    s.fontGroupPresent = 1;
    s.sizeStep = step;
    return s;
}

TextStyle& Rise(TextStyle& s, i8 rise)
{
    s.characterGroupPresent = 1;
    s.fontGroupPresent = 1;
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
    TextStyle s{};
    s.characterGroupPresent = 1;
    s.backColourPresent = 1;
    s.backColour = colour;
    s.paragraphGroupPresent = 1;
    s.paragraphColourPresent = 1;
    s.paragraphColour = colour;
    return s;
}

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
    TextStyle s = F(1);
    if (Prefs().textSize != 0)
        Rise(s, -1);
    return s;
}

// The built-in tables' entries. "Reset" shows the text plainly on white in the family.
TextStyle Plain(u16 family)
{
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
        TextStyle s = F(5);
        s.sizeStep = 3;
        s.fontFlags = kFontFlagsSet;
        return s;
    }
    }
}

TextStyle Kind5Entry(u16 entry)
{
    switch (entry) {
    case 0:
        return Reset(7);
    case 1:
        return Plain(5);
    case 2:
        return Italic();
    case 3: {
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

void CArticleFormatter::SheetEntry(u16 sheet, u16 entry)
{
    if (!LoadSheetStyle(sheet, entry, false, &m_currentStyle))
        m_currentStyle.style = TextStyle{};
}

void CArticleFormatter::FinishStyle(u16 kind)
{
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
    if (s.backColourPresent && s.backColour == kWhite)
        s.backColour = kTint;
    if (s.paragraphColourPresent && s.paragraphColour == kWhite)
        s.paragraphColour = kTint;
}

const u8* CArticleFormatter::StyleForLetter(u8 letter, u16* outFontClass, u16 textPos)
{
    u16 fontClass = 1;
    u16* cls = outFontClass ? outFontClass : &fontClass;
    const u16 kind = KindAt(textPos);
    switch (kind) {
    case 1:
        Kind1Style(letter, cls);
        break;
    case 2:
        Kind2Style(letter, cls);
        break;
    case 3:
        Kind3Style(letter, cls);
        break;
    case 4:
        return g_pStrongsArticleHooks ? g_pStrongsArticleHooks->styleForLetter(*this, letter, cls) : nullptr;
    case 5:
        Kind5Style(letter, cls);
        break;
    case 6:
        Kind6Style(letter, cls);
        break;
    case 7:
    case 8:
        Kinds7And8Style(letter, cls, kind == 7);
        break;
    case 9:
    case 10:
    case 12:
    case 13:
        Kinds9To13Style(letter, cls, kind);
        break;
    case 11:
        Kind11Style(letter, cls);
        break;
    default:
        DefaultStyle(letter, cls);
        break;
    }
    FinishStyle(kind);
    return reinterpret_cast<const u8*>(&m_currentStyle);
}

void CArticleFormatter::DefaultStyle(u8 letter, u16* outFontClass)
{
    u16 entry = 0;
    *outFontClass = 1;
    switch (letter) {
    case 'a':
    case 'c':
    case 'f':
        entry = 1;
        break;
    case 'u':
        entry = 2;
        break;
    default:
        break;
    }
    SheetEntry(kDefaultSheet, entry);
    ClearWords(m_currentStyle.runFlags);
    m_currentStyle.language = kEnglish;
}

void CArticleFormatter::Kind1Style(u8 letter, u16* outFontClass)
{
    u16& flags = m_currentStyle.runFlags;
    const auto words = [&](bool on) { flags = on ? (flags | kRunFlagWords) : (flags & ~kRunFlagWords); };
    *outFontClass = 1;
    m_currentStyle.language = kEnglish;
    // Sheet entries of the letters; -1 for a synthesised style.
    int entry = 0;
    switch (letter) {
    case 'a':
        m_currentStyle.style = F(12);
        entry = -1;
        words(false);
        break;
    case 'b':
        entry = 6;
        *outFontClass = 0;
        break;
    case 'd':
        entry = 2;
        words(true);
        break;
    case 'g':
    case 'j':
    case 'k':
        m_currentStyle.style = Zero();
        entry = -1;
        *outFontClass = letter == 'g' ? 4 : letter == 'j' ? 7 : 2;
        break;
    case 'h':
        entry = 8;
        words(true);
        break;
    case 'i':
        entry = 5;
        *outFontClass = 0;
        break;
    case 'l':
        entry = 9;
        words(true);
        break;
    case 'n':
        entry = 10;
        break;
    case 'p':
        entry = 3;
        words(true);
        break;
    case 'r':
        entry = 4;
        words(false);
        break;
    case 's':
        entry = 6;
        break;
    case 't':
        entry = 7;
        words(true);
        break;
    case 'w':
        entry = 1;
        words(true);
        break;
    default:
        words(true);
        break;
    }
    if (entry >= 0)
        SheetEntry(kKind1Sheet, static_cast<u16>(entry));
}

void CArticleFormatter::Kind2Style(u8 letter, u16* outFontClass)
{
    u16& flags = m_currentStyle.runFlags;
    ClearWords(flags);
    *outFontClass = 1;
    m_currentStyle.language = kEnglish;
    bool wordsOn = false;
    int entry = 0;
    u16 family = 0;
    TextStyle synthesised{};
    switch (letter) {
    case '2':
        entry = 8;
        break;
    case '3':
        entry = 9;
        family = 9;
        break;
    case '4':
        entry = 11;
        break;
    case '5':
        entry = 12;
        family = 10;
        break;
    case 'a':
        entry = 18;
        wordsOn = true;
        break;
    case 'b':
        entry = 13;
        *outFontClass = 0;
        break;
    case 'c':
        entry = 1;
        break;
    case 'd':
        entry = 2;
        break;
    case 'e':
        entry = 17;
        *outFontClass = 6;
        break;
    case 'f':
        entry = 4;
        break;
    case 'g':
    case 'v':
    case 'w':
    case 'y':
        entry = 6;
        wordsOn = true;
        break;
    case 'h':
        entry = 7;
        family = 10;
        break;
    case 'i':
        entry = 14;
        *outFontClass = 0;
        wordsOn = true;
        break;
    case 'j':
    case 'k':
        synthesised = F(1);
        entry = -1;
        *outFontClass = letter == 'j' ? 7 : 4;
        wordsOn = true;
        break;
    case 'l':
        entry = 15;
        break;
    case 'm':
    case 'q':
    case 't':
    case 'x':
        entry = 14;
        wordsOn = true;
        break;
    case 'n':
        entry = 3;
        break;
    case 'o':
        entry = 10;
        break;
    case 'p':
        entry = 5;
        break;
    case 'r':
        entry = 6;
        break;
    case 's':
        // The small capitals follow the font of the run before.
        synthesised = F(m_lastFontFamily == 7 ? 8 : 9);
        entry = -1;
        wordsOn = true;
        break;
    case 'u':
        entry = 16;
        break;
    case '1':
        entry = 0;
        break;
    default:
        entry = 0;
        wordsOn = true;
        break;
    }
    if (entry >= 0) {
        SheetEntry(kKind2Sheet, static_cast<u16>(entry));
        if (family != 0)
            Family(m_currentStyle.style, family);
        if (letter == 'a') {
            m_currentStyle.style.characterGroupPresent = 1;
            m_currentStyle.style.backColourPresent = 1;
            m_currentStyle.style.backColour = u32(m_currentStyle.style.paragraphColour);
        }
    } else {
        m_currentStyle.style = synthesised;
    }
    if (wordsOn)
        flags |= kRunFlagWords;
}

void CArticleFormatter::Kind3Style(u8 letter, u16* outFontClass)
{
    TextStyle& s = WordRun(m_currentStyle, outFontClass);
    u16& flags = m_currentStyle.runFlags;
    m_currentStyle.language = kEnglish;
    bool keepsSize = true;
    switch (letter) {
    case '1':
        s = Kind3Entry(0);
        break;
    case 'a':
        s = Kind3Entry(1);
        break;
    case 'b':
        s = Kind3Entry(2);
        break;
    case 'c':
    case 's':
    case 'k':
        s = Kind3Entry(8);
        Flags(s, kFontFlagBold);
        if (letter == 'k')
            ClearWords(flags);
        break;
    case 'd':
    case 'm':
        s = Kind3Entry(8);
        Flags(s, kFontFlagBold | kFontFlagItalic);
        break;
    case 'e':
        s = F(12);
        break;
    case 'f':
        s = F(11);
        break;
    case 'g':
    case 'i':
        s = SizeRise(2, letter == 'g' ? -4 : 1);
        keepsSize = false;
        break;
    case 'h':
    case 'j':
        s = SizeRise(m_savedSizeStep, m_savedRise);
        break;
    case 'l':
        s = Kind3Entry(5);
        *outFontClass = 8;
        ClearWords(flags);
        break;
    case 'n':
        s = Kind3Entry(8);
        break;
    case 'o':
    case 'p':
        s = F(1);
        *outFontClass = letter == 'o' ? 7 : 4;
        break;
    case 'q':
    case 'r':
        s = Kind3Entry(letter == 'q' ? 2 : 3);
        ClearWords(flags);
        break;
    case 'v':
    case 'w':
        s = Kind3Entry(3);
        break;
    default:
        // An ordinary run remembers the size and rise of the run before it.
        m_savedSizeStep = s.sizeStep;
        m_savedRise = s.rise;
        s = Kind3Entry(0);
        keepsSize = false;
        break;
    }
    if (keepsSize) {
        if (s.sizeStep != 0)
            m_savedSizeStep = s.sizeStep;
        if (s.risePresent)
            m_savedRise = s.rise;
    }
}

void CArticleFormatter::Kind5Style(u8 letter, u16* outFontClass)
{
    TextStyle& s = WordRun(m_currentStyle, outFontClass);
    u16& flags = m_currentStyle.runFlags;
    m_currentStyle.language = kEnglish;
    bool wordsOff = true;
    switch (letter) {
    case 'a':
    case 'g':
    case 'p':
        s = F(1);
        *outFontClass = letter == 'a' ? 7 : letter == 'g' ? 4 : 9;
        break;
    case 'b':
    case 'j':
        s = Kind5Entry(4);
        wordsOff = false;
        break;
    case 'c':
        s = F(12);
        break;
    case 'd':
        s = Zero();
        s.fontGroupPresent = 1;
        Rise(s, 0);
        BlackLine(s, 1);
        wordsOff = false;
        break;
    case 'e':
    case 'o':
        s = Background(letter == 'e' ? 0xFFFFC0 : 0xA3E0ED);
        wordsOff = false;
        break;
    case 'f':
        s = Zero();
        Blue(s);
        wordsOff = false;
        break;
    case 'i':
    case 'l':
    case 'm':
        s = Kind5Entry(letter == 'i' ? 2 : letter == 'l' ? 5 : 1);
        wordsOff = false;
        break;
    case 'n':
        s = SizeRise(2, -5);
        break;
    case 's':
        s = SizeRise(2, 1);
        break;
    case 't':
        s = F(10);
        break;
    case 'u':
        s = F(5);
        Rise(Size(s, 2), -1);
        break;
    case 'w':
        s = Kind5Entry(3);
        break;
    case 'x':
        s = Zero();
        BlackLine(s, 2);
        wordsOff = false;
        break;
    case 'y':
        s = Zero();
        wordsOff = false;
        break;
    default:
        s = Kind5Entry(0);
        wordsOff = false;
        break;
    }
    if (wordsOff)
        ClearWords(flags);
}

void CArticleFormatter::Kind6Style(u8 letter, u16* outFontClass)
{
    TextStyle& s = WordRun(m_currentStyle, outFontClass);
    u16& flags = m_currentStyle.runFlags;
    m_currentStyle.language = kEnglish;
    bool wordsOff = true;
    switch (letter) {
    case '2':
        s = Reset(11);
        Family(s, 5);
        wordsOff = false;
        break;
    case 'a':
    case 'b':
        s = Bold();
        wordsOff = false;
        break;
    case 'c':
        s = Zero();
        s.paragraphGroupPresent = 1;
        s.alignment = 2;
        wordsOff = false;
        break;
    case 'e':
        s = BoldIn(5);
        break;
    case 'g':
    case 'h':
        s = F(1);
        *outFontClass = letter == 'g' ? 4 : 2;
        break;
    case 'i':
        s = Italic();
        wordsOff = false;
        break;
    case 'l':
        s = LinkRise(-1);
        wordsOff = false;
        break;
    case 'm':
        s = F(12);
        break;
    case 'r':
        s = BlueLinkRise(0);
        break;
    case 'w':
        s = LinkRise(-1);
        break;
    case 's':
        s = SizeRise(2, -3);
        break;
    default:
        s = Reset(11);
        wordsOff = false;
        break;
    }
    if (wordsOff)
        ClearWords(flags);
}

void CArticleFormatter::Kinds7And8Style(u8 letter, u16* outFontClass, bool german)
{
    TextStyle& s = WordRun(m_currentStyle, outFontClass);
    u16& flags = m_currentStyle.runFlags;
    bool wordsOff = true;
    switch (letter) {
    case 'a':
    case 'i':
        s = Italic();
        wordsOff = false;
        break;
    case 'b':
        s = Bold();
        wordsOff = false;
        break;
    case 'c':
    case 'd':
    case 'l':
        s = Zero();
        break;
    case 'e':
    case 'k':
    case 'g':
        s = Zero();
        wordsOff = false;
        break;
    case 'f':
        s = F(11);
        wordsOff = false;
        break;
    case 'h':
        s = BoldIn(5);
        break;
    case 'm':
        s = F(1);
        *outFontClass = 7;
        break;
    case 'n':
        Family(s, 5);
        wordsOff = false;
        break;
    case 'o':
        s = Italic();
        break;
    case 'p':
        s = LowerableSymbol();
        *outFontClass = german ? 10 : 6;
        break;
    case 's':
        s = SizeRise(2, -3);
        break;
    case 't':
        s = InverseBoldIn(5);
        break;
    case 'u':
        s = SizeRise(2, 1);
        break;
    case 'w':
        s = LinkRise(-1);
        break;
    default:
        s = Reset(11);
        wordsOff = false;
        break;
    }
    if (wordsOff)
        ClearWords(flags);
    // i and b keep the language of the text around them.
    if (letter == 'g')
        m_currentStyle.language = kAnyLanguage;
    else if (letter == 'e')
        m_currentStyle.language = german ? kEnglish : kGerman;
    else if (letter != 'i' && letter != 'b')
        m_currentStyle.language = german ? kGerman : kEnglish;
}

void CArticleFormatter::Kinds9To13Style(u8 letter, u16* outFontClass, u16 kind)
{
    TextStyle& s = WordRun(m_currentStyle, outFontClass);
    u16& flags = m_currentStyle.runFlags;
    const bool k12 = kind == 12, k13 = kind == 13;
    bool wordsOff = false;
    const TextStyle entry0 = Reset(11);
    switch (letter) {
    case 'a':
        s = k13 ? F(12) : entry0;
        break;
    case 'b':
        s = Bold();
        break;
    case 'c':
        s = Zero();
        wordsOff = true;
        break;
    case 'd':
        s = entry0;
        if (k13) {
            s = Zero();
            Size(s, 4);
        }
        break;
    case 'e':
    case 'k':
        s = k13 ? entry0 : Zero();
        break;
    case 'g':
        s = Zero();
        if (k13) {
            s = F(1);
            *outFontClass = 3;
            wordsOff = true;
        }
        break;
    case 'h':
        s = BoldIn(5);
        wordsOff = !k13;
        break;
    case 'i':
        s = Italic();
        break;
    case 'l':
        s = Zero();
        if (k13)
            s = entry0;
        else
            Blue(s);
        break;
    case 'n':
        s = entry0;
        Family(s, 5);
        break;
    case 'p':
        if (k13) {
            s = F(5);
            Flags(s, kFontFlagItalic);
        } else {
            s = k12 ? entry0 : Zero();
        }
        break;
    case 'r':
        if (k13) {
            s = entry0;
        } else {
            s = LowerableSymbol();
            wordsOff = true;
        }
        break;
    case 's':
        s = SizeRise(2, -3);
        wordsOff = true;
        break;
    case 't':
        if (k13) {
            s = entry0;
        } else {
            s = InverseBoldIn(5);
            wordsOff = true;
        }
        break;
    case 'u':
        s = k13 ? SizeRise(2, 2) : entry0;
        wordsOff = k13;
        break;
    case 'v':
        s = k13 ? BlueLinkRise(-1) : entry0;
        wordsOff = k13;
        break;
    case 'w':
        s = k12 ? LinkRise(-1) : BlueLinkRise(-1);
        wordsOff = true;
        break;
    case 'y':
        s = F(1);
        *outFontClass = 7;
        wordsOff = true;
        break;
    default:
        s = entry0;
        break;
    }
    if (wordsOff)
        ClearWords(flags);
    if (kind == 9 || kind == 10) {
        const bool spanish = kind == 9;
        if (letter == 'r')
            *outFontClass = spanish ? 11 : 6;
        if (letter == 'g')
            m_currentStyle.language = kAnyLanguage;
        else if (spanish && letter == 'e')
            m_currentStyle.language = kEnglish;
        else if (!spanish && letter == 'k')
            m_currentStyle.language = kSpanish;
        else if (letter != 'i' && letter != 'b')
            m_currentStyle.language = spanish ? kSpanish : kEnglish;
    } else if (k12 && letter == 'g') {
        m_currentStyle.language = kAnyLanguage;
    }
}

void CArticleFormatter::Kind11Style(u8 letter, u16* outFontClass)
{
    TextStyle& s = WordRun(m_currentStyle, outFontClass);
    m_currentStyle.language = kEnglish;
    switch (letter) {
    case 'b':
        s = Bold();
        break;
    case 'i':
        s = Italic();
        break;
    case 'r':
        s = BlueLinkRise(0);
        ClearWords(m_currentStyle.runFlags);
        break;
    default:
        s = Reset(1);
        break;
    }
}
