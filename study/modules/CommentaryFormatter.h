// The text source of a pane that shows a commentary entry. This version opens no commentary
// (the manager has nothing open), so there is never an entry to give and no tag to expand.
#pragma once

#include "PAL/textview/TextFormatter.h"
#include "study/modules/CommentaryManager.h"

class CCommentaryFormatter : public CTextFormatter {
public:
    CCommentaryFormatter() = default;
    ~CCommentaryFormatter() = default;
    CCommentaryFormatter(const CCommentaryFormatter&) = delete;
    CCommentaryFormatter& operator=(const CCommentaryFormatter&) = delete;

    void* ExpandTag(const u8*, u16*, u16*, u16) override { return nullptr; }
    const u8* StyleForLetter(u8, u16*, u16) override { return nullptr; }
    LocationRecord* LinkAt(CTextView*, u32*) override { return nullptr; }

    // Not owned: the main form sets the application's manager when it opens.
    void SetSource(CommentaryManager* manager) { m_pManager = manager; }
    CommentaryManager* GetSource() const { return m_pManager; }
    // Drops the links recorded while the last text was laid out.
    void ClearLinks() {}

private:
    CommentaryManager* m_pManager = nullptr;
};

// A new size-prefixed text of the entry at the key (book, global chapter or verse by level),
// or null when the open commentaries have none.
inline void* GetCommentaryText(CCommentaryFormatter&, u16, u16, u16) { return nullptr; }
