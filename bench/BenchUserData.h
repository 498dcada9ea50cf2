// What the reading benchmarks share: a fresh device root, and the user data that weighs on a
// chapter's drawing (1000 notes and 1000 highlights).
#pragma once

#include <filesystem>

#include "PAL/system/PalTypes.h"

class CReferencesDatabase;

constexpr u32 kBenchMarks = 1000;

// A new temporary device root with its database folder, made the device root; empty when it
// cannot be made.
std::filesystem::path MakeBenchDeviceRoot(const char* prefix);
// The notes go into the open notes database, the highlights into the category: every other
// mark in the 176 verses from chapterStart, the others spread over the Psalms from psalmsStart.
void AddBenchNotesAndHighlights(CReferencesDatabase& marks, u16 category, u16 chapterStart, u16 psalmsStart);
