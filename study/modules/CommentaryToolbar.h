// The commentary-level selector on the main form's menu bar: book, chapter or verse
// commentary of the current verse, each offered only when an open commentary has it.
#pragma once

#include "PAL/gadgets/MenuBarSelector.h"

class CStudyHost;

constexpr u16 kCommentaryFirstControlID = 33788;
constexpr u16 kCommentarySecondControlID = 33789;
constexpr u32 kCommentaryFirstMenuCommand = 110;

// The items: none, and the three levels.
enum CommentaryToolbarItem : u8 {
    kCommentaryItemNone = 0,
    kCommentaryItemBook = 1,
    kCommentaryItemChapter = 2,
    kCommentaryItemVerse = 3,
};

class CCommentaryToolbar : public CMenuBarListSelector {
public:
    CCommentaryToolbar(CPALForm* form, u16 gadgetID, CStudyHost& host);

    void Open() override;
    bool PreviewEvent(PalEvent*) override { return false; }
    // The empty book is shown when no level is, and is never offered.
    bool IsOwnerItemAvailable(u8 id) override { return id != kCommentaryItemNone; }
    // Enables the levels the open commentaries have for the current verse and shows the
    // deepest of them; called whenever the current verse changes.
    void UpdateButtons();

private:
    CStudyHost* m_host;
};
