// The command ids the reading form runs itself: the navigation labels of its menu bar and
// the items of its Edit and View menus that are not the application's.
#pragma once

#include "PAL/system/PalTypes.h"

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
    kSelectVerseCommand = 1104,
    kCopyVersesCommand = 1105,
    kNextImagedVerseCommand = 1108,
    kSearchCommand = 1109,
    kExploreCommand = 1110,
    kEditNoteCommand = 1207,
    kHighlightModeCommand = 1209,
    kToggleBookmarkBrowsingCommand = 34764,
    kFirstDisplayToggleCommand = 34765,
    kLastDisplayToggleCommand = 34767,
};
