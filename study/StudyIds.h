// The names the study modes share with the application: their form ids and the kinds of
// database the Activate Books form offers.
#pragma once

#include "PAL/system/PalTypes.h"

// Form ids of the two study modes.
inline constexpr u16 kConcordanceFormID = 1900;
inline constexpr u16 kExplorerFormID = 2900;

// The kinds the Activate Books form offers, as PostChooseDatabase takes them.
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
