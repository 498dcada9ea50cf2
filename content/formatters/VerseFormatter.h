// The text source of a Bible pane: passage markup built from a Bible module, verse tags
// expanded into their text with headings, verse numbers, note marks and cross-reference
// markers, styles from style sheet 1 under the display preferences, and taps resolved into
// location records through what the expansion recorded.
#pragma once

#include "PAL/system/GrowArray.h"
#include "PAL/textview/TextFormatter.h"
#include "content/styles/TextStyle.h"
#include "content/userdata/NotedVerses.h"

class BibleSource;
class CBibleTextModule;
class CCrossReferenceModule;
class Versification;

// Where a verse landed in the view's text: its tag, its inserted marker block (blockStart
// 0 when it has none) and the start of its own text behind the verse number and block.
struct VerseMapEntry {
    u16 textPos;
    u16 blockStart;
    u16 blockEnd;
    u16 verse;
};
static_assert(sizeof(VerseMapEntry) == 8);

// A marker or link covering the offsets textPos to textPos + length inclusive.
struct MarkerRecord {
    u16 textPos;
    u16 length;
    u16 value;
};
static_assert(sizeof(MarkerRecord) == 6);

struct WideMarkerRecord {
    u16 textPos;
    u16 length;
    u32 value;
};
static_assert(sizeof(WideMarkerRecord) == 8);

// The group StyleForLetter hands out: the style, then the run flags (bit 0: the run's
// characters are words of the text) and the language (two ASCII letters, first high).
struct VerseStyleGroup {
    TextStyle style;
    u16 runFlags;
    u16 language;
};
static_assert(sizeof(VerseStyleGroup) == 82);

class CVerseFormatter : public CTextFormatter {
public:
    static constexpr u32 kGrowBy = 10;

    CVerseFormatter();
    ~CVerseFormatter();
    CVerseFormatter(const CVerseFormatter&) = delete;
    CVerseFormatter& operator=(const CVerseFormatter&) = delete;

    void* ExpandTag(const u8* tag, u16* outConsumed, u16* ioEstimate, u16 textPos) override;
    const u8* StyleForLetter(u8 letter, u16* outFontClass, u16 textPos) override;
    LocationRecord* LinkAt(CTextView* view, u32* point) override;

    // Not owned; the owner sets it and keeps it alive while the formatter is used.
    void SetSource(BibleSource* source) { m_source = source; }
    BibleSource* GetSource() const { return m_source; }

    // The markup of a packed reference unit: a chapter, a book introduction or a list.
    void* BuildPassageText(const u8** reference);
    void* BuildChapterText(u16 verse);
    void ClearRecords();
    void FreeStyleCache();

    // 0xFFFF when no verse starts at or before the offset.
    u16 FindVerseAt(u16 offset) const;
    const VerseMapEntry* FindVerseEntryAt(u16 offset) const;
    const VerseMapEntry* FindVerseEntry(u16 verse);
    // Between offsets of a verse's text without its inserted marker block (stored marks)
    // and offsets of the text shown.
    void DisplayToTextOffset(u16 verse, u16* offset, bool before);
    void TextToDisplayOffset(u16 verse, u16* offset);

    const GrowArray<VerseMapEntry>& VerseMap() const { return m_verseMap; }
    const GrowArray<MarkerRecord>& FootnoteMarkers() const { return m_footnoteMarkers; }
    const GrowArray<MarkerRecord>& ReferenceMarkers() const { return m_referenceMarkers; }
    const GrowArray<WideMarkerRecord>& Links() const { return m_links; }
    const GrowArray<WideMarkerRecord>& StrongsNumbers() const { return m_strongsNumbers; }
    const GrowArray<MarkerRecord>& NoteMarks() const { return m_noteMarks; }

private:
    CBibleTextModule* TextModule() const;
    // The open companion, or null.
    CCrossReferenceModule* Companion() const;
    u32 StyleVariant() const;
    u32 MainBibleType() const;
    u16 TextLanguage() const;

    void* ExpandModuleString(u16 base, const u8* tag, const char* before, const char* after);
    void* ExpandHeading(const u8* tag, u16 textPos);
    void* ExpandIntroduction(const u8* tag);
    void* ExpandNumberedMarker(u8 letter, const u8* tag, u16 textPos);
    void* ExpandLabelledFootnote(const u8* tag, u16* outConsumed, u16 textPos);
    void* ExpandReferenceMarker(const u8* tag, u16 textPos);
    void* ExpandLink(const u8* tag, u16 textPos);
    void* ExpandStrongsMark(const u8* tag, u16 textPos);
    void* ExpandStrongsWord(const u8* tag, u16 textPos);
    void SetBlockBound(const u8* tag, u16 textPos, bool start);
    void* ExpandVerse(u8 letter, const u8* tag, u16* ioEstimate, u16 textPos);
    void* ExpandReferenceList(const u8* tag, u16* outConsumed, u16 textPos);
    void CountProgress(u32 outputSize, u16* ioEstimate);
    bool HasNote(const Versification& versification, u16 verse, u16 inChapter);

    TextStyle SheetEntry(u16 entry, TextStyle** cache);
    void SetStyleEntry(u16 entry, TextStyle** cache);
    void SetMarkerStyle(bool shown);

    LocationRecord* ResolveTap(CTextView* view, u16 offset, const i16 hitRect[4]);
    LocationRecord* FindNotesAt(u16 offset, const i16 hitRect[4]);
    const VerseMapEntry* CachedEntry(u16 verse);

    BibleSource* m_source = nullptr;
    GrowArray<VerseMapEntry> m_verseMap{kGrowBy};
    GrowArray<MarkerRecord> m_footnoteMarkers{kGrowBy};
    GrowArray<MarkerRecord> m_referenceMarkers{kGrowBy};
    GrowArray<WideMarkerRecord> m_links{kGrowBy};
    GrowArray<WideMarkerRecord> m_strongsNumbers{kGrowBy};
    GrowArray<MarkerRecord> m_noteMarks{kGrowBy};
    CNotedVerses m_notedVerses;
    VerseStyleGroup m_currentStyle{};
    u16 m_expectedVerses = 0;
    u16 m_expandedVerses = 0;
    u16 m_expandedBytes = 0;
    u16 m_footnoteCounter = 0;
    u16 m_referenceCounter = 0;
    // An index into the verse map (the array may move as it grows); kNoEntry for none.
    static constexpr u32 kNoEntry = 0xFFFFFFFF;
    u32 m_cachedEntry = kNoEntry;
    TextStyle* m_defaultStyle = nullptr;
    TextStyle* m_verseNumberStyle = nullptr;
    TextStyle* m_verseTextStyle = nullptr;
    TextStyle* m_letterAStyle = nullptr;
    TextStyle* m_sectionTitleStyle = nullptr;
};

// "$@v" + verse (low byte first) + "$" and a NUL: continuous reading from the verse.
void* MakeContinuousVerseMarkup(u16 verse);
// Removes position marks and style codes in place, and the content of the marker runs the
// display preferences hide; reads at most length bytes and writes a NUL behind the result,
// so the buffer has room for length + 1 bytes.
void StripHiddenMarkup(u8* text, u16 length);
