// The text source of a pane showing a commentary entry: its reference, commentary and
// Strong's tags expanded into styled text with links, its letters styled from the
// commentary style sheet; and the fetching of an entry's text.
#pragma once

#include "PAL/textview/TextFormatter.h"
#include "content/formatters/ArticleFormatter.h"
#include "content/formatters/VerseFormatter.h"
#include "study/modules/TextLinkRange.h"

class CommentaryManager;

class CCommentaryFormatter : public CTextFormatter {
public:
    CCommentaryFormatter() = default;
    virtual ~CCommentaryFormatter() { ClearLinks(); }
    CCommentaryFormatter(const CCommentaryFormatter&) = delete;
    CCommentaryFormatter& operator=(const CCommentaryFormatter&) = delete;

    void* ExpandTag(const u8* tag, u16* outConsumed, u16* ioEstimate, u16 textPos) override;
    const u8* StyleForLetter(u8 letter, u16* outFontClass, u16 textPos) override;
    // A verse (kind 1), a verse commentary (kind 3) or a Strong's number (kind 7), or null.
    LocationRecord* LinkAt(CTextView* view, u32* point) override;

    // Not owned: the main form sets the application's manager when it opens.
    void SetSource(CommentaryManager* manager) { m_manager = manager; }
    CommentaryManager* GetSource() const { return m_manager; }
    // Frees the reference lists and empties the three link lists; the main form calls it
    // before the pane gets a new text.
    void ClearLinks();

    const GrowArray<ReferenceLinkRecord>& ReferenceLinks() const { return m_referenceLinks; }
    const GrowArray<ReferenceLinkRecord>& CommentaryLinks() const { return m_commentaryLinks; }
    const GrowArray<TextLinkRange>& StrongsLinks() const { return m_strongsLinks; }

private:
    void* ExpandReference(const u8* tag, u16* outConsumed, u16 textPos, GrowArray<ReferenceLinkRecord>& links);
    void* ExpandStrongsNumber(const u8* tag, u16* outConsumed, u16 textPos);

    CommentaryManager* m_manager = nullptr;
    GrowArray<ReferenceLinkRecord> m_referenceLinks{10};
    GrowArray<ReferenceLinkRecord> m_commentaryLinks{10};
    GrowArray<TextLinkRange> m_strongsLinks{10};
    VerseStyleGroup m_currentStyle{};
};

// The decompressed text of the article `offset` places along the chain of the entry at
// that key and level (0 book, 1 global chapter index, 3 verse) in the formatter's
// commentaries; null when there is none.
char* GetCommentaryText(CCommentaryFormatter& formatter, u16 key, u16 level, u16 offset);
