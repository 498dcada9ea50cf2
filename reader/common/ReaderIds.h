// The names the reader's parts share without the application object: the reading mode's form
// id and the reading states, with the study modes' form ids and the database kinds.
#pragma once

#include "PAL/system/PalTypes.h"
#include "study/StudyIds.h"

// Form id of the reading mode.
inline constexpr u16 kReadingFormID = 1000;

enum ReadingState : u32 {
    kReadingStopped = 0,
    kReadingRunning = 1,
    kReadingPaused = 2,
};
