// The three products one reader program runs as; each has its own form and its own slots of
// the stored selection.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"

enum ProductMode : u32 {
    kReaderMode = 0,       // form 1000
    kConcordanceMode = 1,  // form 1900
    kExplorerMode = 2,     // form 2900
};
