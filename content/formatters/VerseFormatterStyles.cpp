// The verse formatter's styles: entries of style sheet 1 in the source's variant, the
// synthesised word styles, markers shown or hidden by the display preferences, and the
// bold and colour preferences applied last.
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "content/formatters/FormatterHost.h"
#include "content/formatters/VerseFormatter.h"
#include "content/modules/BibleTextModule.h"
#include "content/styles/StyleSheetManager.h"

namespace {

constexpr u16 kVerseSheet = 1;
// The letters "EN", first one in the high byte as in VerseStyleGroup; used when no text module is
// open to name a language.
constexpr u16 kEnglish = 0x454E;
constexpr u16 kWordsRun = 1;
// One sheet entry serves the visible markers of all kinds.
constexpr u16 kMarkerEntry = 7;

const DisplayPrefs& Prefs()
{
    // Static because a reference to it is returned; it stands in for the preferences while there
    // is no host.
    static const DisplayPrefs kNone{};
    return g_pFormatterHost ? g_pFormatterHost->GetDisplayPrefs() : kNone;
}

// A style that sets only the character and font groups, with the given family.
TextStyle WordStyle(u16 family)
{
    TextStyle style{};
    style.characterGroupPresent = 1;
    style.fontGroupPresent = 1;
    style.fontFamily = family;
    return style;
}

}  // namespace

u16 CVerseFormatter::TextLanguage() const
{
    CBibleTextModule* module = TextModule();
    const TextSectionHeader* header = module ? module->Text().Header() : nullptr;
    return header ? header->language : kEnglish;
}

// The converted entry, kept in the cache when one is given; an entry the sheet lacks is a
// style that changes nothing.
TextStyle CVerseFormatter::SheetEntry(u16 entry, TextStyle** cache)
{
    // A filled cache is returned without looking at entry or variant. Each cache pointer must
    // therefore stay with one entry, and must be freed when the style variant or the sheet
    // changes.
    if (cache && *cache)
        return **cache;
    TextStyle converted{};
    CUiServices* ui = g_pFormatterHost ? g_pFormatterHost->GetUiServices() : nullptr;
    CStyleSheetManager* sheets = ui ? ui->StyleSheets() : nullptr;
    u16 count = 0;
    const u8* styles = sheets ? sheets->GetStyles(kVerseSheet, static_cast<u16>(StyleVariant()), &count) : nullptr;
    // The count bounds the entry before the address is formed. TextStyle is 78 bytes, so entry 3
    // starts at byte 234.
    if (styles && entry < count)
        ConvertTextStyle(styles + u32(entry) * sizeof(TextStyle), &converted);
    // A result for a missing entry is cached too. A failed allocation leaves the cache empty,
    // which costs just another conversion on the next call.
    if (cache) {
        *cache = static_cast<TextStyle*>(MemBlockNew(sizeof(TextStyle)));
        if (*cache)
            **cache = converted;
    }
    return converted;
}

void CVerseFormatter::SetStyleEntry(u16 entry, TextStyle** cache) { m_currentStyle.style = SheetEntry(entry, cache); }

// A shown marker loses the words bit, so its characters do not count as words of the text. A
// hidden one gets a style that sets nothing but the hidden attribute, and keeps the run flags set
// by StyleForLetter.
void CVerseFormatter::SetMarkerStyle(bool shown)
{
    if (shown) {
        SetStyleEntry(kMarkerEntry, nullptr);
        m_currentStyle.runFlags = static_cast<u16>(m_currentStyle.runFlags & ~kWordsRun);
        return;
    }
    m_currentStyle.style = TextStyle{};
    m_currentStyle.style.hiddenPresent = 1;
    m_currentStyle.style.hidden = 1;
}

// Builds the style in m_currentStyle and returns a pointer to it, so the result holds only until
// the next call. Flags and language are reset first, because the cases below change just what
// differs from a run of ordinary words.
const u8* CVerseFormatter::StyleForLetter(u8 letter, u16* outFontClass, u16)
{
    const DisplayPrefs& prefs = Prefs();
    m_currentStyle.runFlags = kWordsRun;
    m_currentStyle.language = TextLanguage();
    // Zero means no font class of its own, in which case the caller's value is left untouched.
    u16 fontClass = 0;
    switch (letter) {
    case 'c':
        SetStyleEntry(0, nullptr);
        break;
    case 's':
        SetStyleEntry(1, &m_sectionTitleStyle);
        break;
    case 'n':
        SetStyleEntry(2, &m_verseNumberStyle);
        m_currentStyle.runFlags = 0;
        break;
    case 'v':
        SetStyleEntry(3, &m_verseTextStyle);
        // This changes the current copy and not the cached entry, so another text arrangement
        // takes effect without freeing the cache.
        if (prefs.arrangeTextBy == kArrangeByParagraphs) {
            m_currentStyle.style.lineFeedPresent = 1;
            m_currentStyle.style.lineFeedAsSpace = 1;
        }
        break;
    case 'h':
        SetStyleEntry(3, nullptr);
        fontClass = 2;
        break;
    case 'i':
    case 'b':
    case 'j':
        SetStyleEntry(letter == 'i' ? 4 : letter == 'b' ? 5 : 6, nullptr);
        break;
    case 'a':
        if (!m_letterAStyle) {
            m_letterAStyle = static_cast<TextStyle*>(MemBlockNew(sizeof(TextStyle)));
            if (m_letterAStyle)
                *m_letterAStyle = WordStyle(0);
        }
        // Without memory for the cache the same style is built afresh.
        m_currentStyle.style = m_letterAStyle ? *m_letterAStyle : WordStyle(0);
        break;
    case 'o':
        m_currentStyle.style = WordStyle(1);
        fontClass = 1;
        break;
    case 'x':
        SetMarkerStyle(true);
        break;
    case 'r':
        SetMarkerStyle(prefs.showCrossReferences != 0);
        break;
    case 'f':
        SetMarkerStyle(prefs.showFootnotes != 0);
        break;
    case 'u':
        SetMarkerStyle(prefs.markUserNotes != 0);
        break;
    case 'm':
        SetMarkerStyle(prefs.strongsNumbers != kStrongsHidden);
        break;
    // Letters w and z are shown in different modes, so of the two runs ExpandStrongsWord inserts
    // at most one is visible, while m is shown in both modes.
    case 'w':
        SetMarkerStyle(prefs.strongsNumbers == kStrongsMarksOnly);
        break;
    case 'z':
        SetMarkerStyle(prefs.strongsNumbers == kStrongsNumbers);
        break;
    case 'l':
        SetMarkerStyle(false);
        break;
    default: {
        // The same sheet entry as for v, but in a cache of its own.
        SetStyleEntry(3, &m_defaultStyle);
        CBibleTextModule* module = TextModule();
        const TextSectionHeader* header = module ? module->Text().Header() : nullptr;
        // Adding 1 keeps the module's font 0 apart from the zero that means no font class: font 0
        // becomes class 1.
        fontClass = header ? static_cast<u16>(header->font + 1) : 1;
        break;
    }
    }
    // Applied last, so these preferences override what the sheet or a marker style set; letter 0
    // is exempt. They work on the current copy, and cached entries keep their weight and colours.
    if (letter != '0') {
        if (prefs.boldFormatting)
            ForceBoldStyle(&m_currentStyle.style);
        if (!prefs.applyColours)
            StripStyleColours(&m_currentStyle.style);
    }
    if (outFontClass && fontClass)
        *outFontClass = fontClass;
    return reinterpret_cast<const u8*>(&m_currentStyle);
}
