// The bookmark, highlight and category commands of the application's menus and toolbar:
// Bookmarks, Add To Bookmarks in every tap mode, Edit Category and the tap-mode form.
#pragma once

#include "PAL/system/PalTypes.h"

class CAnnotationCommandHost;
class CVerseFormatter;
class LocationRecord;

struct BookmarkRange;

// What the reading form lends a highlight: its text selection (start and end text positions,
// both 0 for none), those positions as verses and offsets (MapSelectionToRange over its pane's
// verse formatter), and the clearing of the selection once it became a highlight.
class CHighlightSource {
public:
    virtual void GetSelection(u16* start, u16* end) = 0;
    // False when either position lies in no verse.
    virtual bool MapSelection(u16 start, u16 end, BookmarkRange* range) = 0;
    virtual void ClearSelection() = 0;

protected:
    ~CHighlightSource() = default;
};
// The reading form registers itself while it is open, and clears it (null) when it closes.
void SetHighlightSource(CHighlightSource* source);

// The verse entries at the two positions give the verses, and the offsets inside them without
// the inserted cross-reference markers (the start as "before", the end as "after").
bool MapSelectionToRange(CVerseFormatter& formatter, u16 start, u16 end, BookmarkRange* range);

void RunBookmarksCommand(CAnnotationCommandHost& app);
void AddToBookmarksCommand(CAnnotationCommandHost& app);
void EditCategoryCommand(CAnnotationCommandHost& app);
// Runs the tap-mode form and applies the mode it ends with.
void TapModeCommand(CAnnotationCommandHost& app);

// The bookmark of tap mode 0 made of a history item, or null for a kind that is not kept.
LocationRecord* BookmarkOfHistoryItem(const LocationRecord* item);
// The location shown for a chosen or browsed mark: a highlight range as the chapter of its
// first verse, anything else as itself, with the given kind.
LocationRecord* LocationOfMark(const LocationRecord* item, u16 kind);
