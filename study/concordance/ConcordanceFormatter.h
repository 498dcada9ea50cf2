// The content source of the concordance result view: runs the search, packs the verses
// found into one compact record of markup, and expands it lazily, one book of references
// or one verse with its excerpt at a time, noting which text is a link to which verses.
#pragma once

#include "PAL/system/GrowArray.h"
#include "PAL/textview/TextFormatter.h"
#include "content/formatters/VerseFormatter.h"
#include "content/references/BookTableView.h"
#include "study/concordance/ConcordanceSearch.h"

// What hears of the match count: the application, which tells the concordance form.
class CMatchCountHost {
public:
    virtual ~CMatchCountHost() = default;
    virtual void SetSearchMatchCount(u16 count, bool final) = 0;
    virtual u16 SearchMatchCount() const = 0;
};

struct ConcordanceDisplay {
    bool excerpts = false;  // verse excerpts, when a Bible is open
    bool bold = false;
    u8 wordsBefore = 2;
    u8 wordsAfter = 2;
};

// Texts of the result view.
constexpr u16 kConcordanceHelpText = 3000;
constexpr u16 kConcordanceNothingFoundText = 3001;
constexpr u16 kConcordanceTooManyText = 3002;
constexpr u16 kConcordanceCutText = 3003;

class CConcordanceFormatter : public CTextFormatter {
public:
    // A link of the result: text from `position` to position + length (both included).
    struct LinkEntry {
        u16 position;
        u16 length;
        u8* references;  // a packed reference list, owned
    };
    struct ReferencePosition {
        u16 position;
        VerseIndex verse;
    };

    CConcordanceFormatter(SearchContext* context, SearchTermList* terms, CMatchCountHost* counter);
    virtual ~CConcordanceFormatter();
    CConcordanceFormatter(const CConcordanceFormatter&) = delete;
    CConcordanceFormatter& operator=(const CConcordanceFormatter&) = delete;

    void SetDisplay(const ConcordanceDisplay& display) { m_display = display; }
    // The record of the verses found, the text for none (found false), or null when the
    // expression holds no term. Too large a result gives its count and a message instead.
    void* RunSearch(const char* expression, bool* found);
    // One of the texts above, to be shown in place of a result: its paragraphs are laid out
    // flush, as the hanging indent of the result's entries would indent their wrapped lines.
    void* LoadMessage(u16 textID);
    void Clear();

    void* ExpandTag(const u8* tag, u16* outConsumed, u16* ioEstimate, u16 textPos) override
    {
        return ExpandRecord(tag, outConsumed, ioEstimate, textPos);
    }
    void* ExpandRecord(const u8* tag, u16* consumed, u16* estimate, u16 tagPosition);
    const u8* StyleForLetter(u8 letter, u16* outFontClass, u16 textPos) override;
    LocationRecord* LinkAt(CTextView* view, u32* point) override;
    // The verse's text with the hits of the search's terms marked and the words far from
    // them left out (a new MemBlock, NUL-terminated).
    char* BuildExcerpt(const char* text) const;

    const GrowArray<LinkEntry>& Links() const { return m_links; }
    const GrowArray<ReferencePosition>& ReferencePositions() const { return m_positions; }

private:
    // Each sets *verses to the record entries it took.
    void* ExpandReferencePage(const u8* entries, u16* consumed, u16 tagPosition, u32* verses);
    void* ExpandExcerptLine(const u8* entries, u16* consumed, u16 tagPosition, u32* verses);
    void* FinalText(u16* consumed);
    void NoteExpansion(const void* block, u32 verses, u16* estimate);
    void DropVerse();
    ::BookTable BookTable() const;

    VerseStyleGroup m_style{};
    GrowArray<LinkEntry> m_links{10};
    GrowArray<ReferencePosition> m_positions{10};
    u16 m_recordVerses = 0;
    u16 m_versesConsumed = 0;
    u32 m_bytesProduced = 0;
    SearchContext* m_context;
    SearchTermList* m_terms;
    CMatchCountHost* m_counter;
    ConcordanceDisplay m_display;
    bool m_showsRecord = false;
};
