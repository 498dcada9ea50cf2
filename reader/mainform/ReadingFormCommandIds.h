// The command ids the reading form runs itself: the navigation labels of its menu bar and
// the items of its Edit and View menus that are not the application's.
#pragma once

#include "PAL/system/PalTypes.h"
#include "resources/bible/mainform_ids.h"

enum NavigationCommand : u16 {
    kNavReadLabel = 57444,
    kNavChooseBible = 57445,
    kNavSelectBook = 57446,
    kNavBookCommentary = 57447,
    kNavSpacer = 57448,
    kNavSelectChapter = 57449,
    kNavChapterCommentary = 57450,
    kNavSelectVerse = 57451,
    kNavVerseCommentary = 57452,
    kNavPreviousCommentary = 57453,
    kNavNextCommentary = 57454,
    kNavBackToBible = 57455,
    kNavNote = 57456,
    kNavPictures = 57457,
    kNavBackToConcordance = 57458,
    kNavStartReading = 57459,
    kNavReturnToSender = 57460,
    kNavIntroduction = 57461,
    kNavIntroductionLabel = 57462,
};

enum ReadingMenuCommand : u16 {
    kSelectVerseCommand = IDM_EDIT_SELECT_VERSE,
    kCopyVersesCommand = IDM_EDIT_COPY_VERSES,
    kNextImagedVerseCommand = IDM_EDIT_NEXT_IMAGED_VERSE,
    kSearchCommand = IDM_EDIT_SEARCH,
    kExploreCommand = IDM_EDIT_EXPLORE,
    kHighlightModeCommand = IDM_VIEW_HIGHLIGHT_MODE,
    kToggleBookmarkBrowsingCommand = 34764,
    kFirstDisplayToggleCommand = 34765,
    kLastDisplayToggleCommand = 34767,
};
