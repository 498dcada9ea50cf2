// The text source of the article popup: articles of reference dictionaries with their tags
// expanded by the dictionary's format kind, the hit list of a looked-up word over all open
// dictionaries, style letters styled by kind, and taps on links resolved into location records.
#pragma once

#include "PAL/system/GrowArray.h"
#include "PAL/textview/TextFormatter.h"
#include "content/formatters/VerseFormatter.h"

class CDictionaryModule;
class MarkupWriter;
struct ArticleLetterStyle;

// Which dictionary (and so which kind) a stretch of the shown text belongs to.
struct DictionaryRange {
    u16 textPos;
    u16 length;
    u16 dictionary;
};
static_assert(sizeof(DictionaryRange) == 6);

// A reference link over the text; the formatter owns the packed list.
struct ReferenceLinkRecord {
    u16 textPos;
    u16 length;
    u8* list;
};
static_assert(sizeof(ReferenceLinkRecord) == (sizeof(void*) == 8 ? 16 : 8));

struct WordLinkRecord {
    u16 textPos;
    u16 length;
    u32 entry;
    u16 value;
};
static_assert(sizeof(WordLinkRecord) == 12);

struct EntryLinkRecord {
    u16 textPos;
    u16 length;
    u32 entry;
};
static_assert(sizeof(EntryLinkRecord) == 8);
using HitRecord = EntryLinkRecord;

class CArticleFormatter : public CTextFormatter {
public:
    static constexpr u32 kGrowBy = 10;
    static constexpr u16 kNoDictionary = 0xFFFF;

    CArticleFormatter();
    virtual ~CArticleFormatter();
    CArticleFormatter(const CArticleFormatter&) = delete;
    CArticleFormatter& operator=(const CArticleFormatter&) = delete;

    void* ExpandTag(const u8* tag, u16* outConsumed, u16* ioEstimate, u16 textPos) override;
    const u8* StyleForLetter(u8 letter, u16* outFontClass, u16 textPos) override;
    LocationRecord* LinkAt(CTextView* view, u32* point) override;

    void Clear();
    // Keeps a copy of the back link's location (null: none).
    void SetHeaderLink(const LocationRecord* link);
    void SetCurrentDictionary(u16 dictionary) { m_currentDictionary = dictionary; }
    // A text shown from a dictionary's running text belongs to that dictionary from its start.
    bool InsertDictionaryRange(const DictionaryRange& range) { return m_dictionaryRanges.Insert(0, range); }
    u16 CurrentDictionary() const { return m_currentDictionary; }

    // New markup blocks (size-prefixed, NUL included), or null.
    void* GetArticleText(u16 dictionary, u32 entry);
    void* BuildDefaultArticle(u16 dictionary, u32 entry);
    void* BuildArticleText(u16 dictionary, u32 entry);
    // The hit list of the words of a text view's word block over all open dictionaries; a
    // single hit gives its article and *outSingle an 8-byte block {type code, entry}.
    void* FindInDictionaries(const u8* wordBlock, u32** outSingle);

    void ShiftLinks(u16 textPos, int growth);
    u16 KindAt(u16 textPos) const;
    u16 KindOfDictionary(u16 index) const;
    u16 DictionaryAt(u16 textPos) const;

    // The style group that the style operations build (the kind-4 operations of the study
    // tools write it too).
    VerseStyleGroup& CurrentStyle() { return m_currentStyle; }
    void TintWhiteBackground();
    // A link of the kind-4 expanders to an entry of the current dictionary.
    void AddWordLink(const WordLinkRecord& link) { m_wordLinks.Append(link); }

    const GrowArray<DictionaryRange>& DictionaryRanges() const { return m_dictionaryRanges; }
    const GrowArray<ReferenceLinkRecord>& ReferenceLinks() const { return m_referenceLinks; }
    const GrowArray<WordLinkRecord>& WordLinks() const { return m_wordLinks; }
    const GrowArray<EntryLinkRecord>& SeeLinks() const { return m_seeLinks; }
    const GrowArray<HitRecord>& Hits() const { return m_hits; }
    const GrowArray<EntryLinkRecord>& TopicLinks() const { return m_topicLinks; }

private:
    CDictionaryModule* Dictionary(u16 index) const;
    u32 TypeCodeOf(u16 index) const;
    // The string of a letter and six-letter number of the dictionary's text, without its NUL,
    // in a new block; null when it cannot be had.
    char* ReadString(u16 dictionary, const u8* reference) const;
    u16 StringDictionary(u16 textPos) const;

    void* ExpandByKind(const u8* tag, u16* outConsumed, u16* ioEstimate, u16 textPos);
    // The tag expanders by format kind, a dictionary's number for what its articles hold; each
    // takes the tag's letter and what follows. Kind 4, Strong's lexicon articles, is the study
    // tools' (through the Strong's article hooks).
    // Kind 1: "See" links to entries, verse references as text and as links, and word links.
    void* ExpandKind1(const u8* tag, u16* outConsumed, u16 textPos);
    // Kind 2: headwords and "See" links to entries.
    void* ExpandKind2(const u8* tag, u16* outConsumed, u16 textPos);
    // Kind 3: verse reference links and word links.
    void* ExpandKind3(const u8* tag, u16* outConsumed, u16 textPos);
    // Kind 5: word links over text and to entries alone, which most kinds also take.
    void* ExpandKind5(const u8* tag, u16* outConsumed, u16 textPos);
    // Kind 6, topical indexes: verse reference links, topic links, valued word links and
    // position marks.
    void* ExpandKind6(const u8* tag, u16* outConsumed, u16 textPos);
    // Kinds 7 to 10: quoted strings and word links.
    void* ExpandKinds7To10(const u8* tag, u16* outConsumed, u16 textPos);
    // Kind 11: dates, note links and verse reference links.
    void* ExpandKind11(const u8* tag, u16* outConsumed, u16 textPos);
    // Kind 12: quoted strings alone.
    void* ExpandKind12(const u8* tag, u16* outConsumed, u16 textPos);
    // Kind 13: word links, as kind 5.
    void* ExpandKind13(const u8* tag, u16* outConsumed, u16 textPos);

    void* ExpandWord(const u8* tag, u16* outConsumed, u16 textPos, const char* code);
    void* ExpandLinkOverText(const u8* tag, u16* outConsumed, u16 textPos, u16 value, u16 consumed);
    void* ExpandSeeLink(const u8* tag, u16* outConsumed, u16 textPos, bool tableCase);
    void* ExpandReferenceLink(const u8* tag, u16* outConsumed, u16 textPos);
    void* ExpandReferenceText(const u8* tag, u16* outConsumed, u16 textPos);
    void* ExpandTopicLink(const u8* tag, u16* outConsumed, u16 textPos);
    void* ExpandValuedLink(const u8* tag, u16* outConsumed, u16 textPos);
    void* ExpandPositionMark(const u8* tag, u16* outConsumed);
    void* ExpandQuoted(const u8* tag, u16* outConsumed, u16 textPos);
    void* ExpandDate(const u8* tag, u16* outConsumed);
    void* ExpandNoteLink(const u8* tag, u16* outConsumed, u16 textPos);

    LocationRecord* ResolveLink(u16 offset);

    // Builds m_currentStyle from a row of the kinds' letter tables (ArticleKindStyles.cpp).
    void ApplyLetterStyle(const ArticleLetterStyle& row, u16 sheet, u16* outFontClass);
    void SheetEntry(u16 sheet, u16 entry);
    void FinishStyle(u16 kind);

    u16 m_currentDictionary = kNoDictionary;
    GrowArray<DictionaryRange> m_dictionaryRanges{kGrowBy};
    GrowArray<ReferenceLinkRecord> m_referenceLinks{kGrowBy};
    u16 m_headerStart = 0;
    u16 m_headerLength = 0;
    LocationRecord* m_headerLink = nullptr;
    VerseStyleGroup m_currentStyle{};
    u16 m_lastFontFamily = 0;
    u16 m_savedSizeStep = 0;
    i8 m_savedRise = 0;
    GrowArray<WordLinkRecord> m_wordLinks{kGrowBy};
    GrowArray<EntryLinkRecord> m_seeLinks{kGrowBy};
    GrowArray<HitRecord> m_hits{kGrowBy};
    GrowArray<EntryLinkRecord> m_topicLinks{kGrowBy};
};

// Text from a module shown as it stands: every '$' doubled so that it starts no markup code,
// and with noBreakSpaces every space a no-break space.
void AppendShownText(MarkupWriter& out, const char* text, u32 length, bool noBreakSpaces);

// The locale's short date of the parts given (null parts left out), as narrow text in a new
// size-prefixed block without NUL; null when it cannot be made.
char* FormatLocaleDate(const u16* year, const u8* month, const u8* day);
