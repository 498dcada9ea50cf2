// The names the reader's parts share without the application object: the form ids of the
// three product modes, the reading states and the kinds the Activate Books form offers.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"

// Form ids of the three product modes.
inline constexpr u16 kReadingFormID = 1000;
inline constexpr u16 kConcordanceFormID = 1900;
inline constexpr u16 kExplorerFormID = 2900;

enum ReadingState : u32 {
    kReadingStopped = 0,
    kReadingRunning = 1,
    kReadingPaused = 2,
};

// The kinds the Activate Books form offers.
enum DatabaseKind : u32 {
    kKindBible = 1,
    kKindComplementary = 2,
    kKindStrongsLexicon = 3,
    kKindCommentary = 4,
    kKindCrossReferences = 5,
    kKindConcordance = 6,
    kKindStrongsConcordance = 7,
    kKindBibleNotes = 8,
    kKindReferenceResources = 9,
    kKindImages = 10,
    kKindExplorer = 11,
};
