// The history moves with every passage shown and is not written at each move: a timer of the
// application writes the references database back once a minute, so that a crash loses at
// most a minute of it (the stop writes the rest).
#pragma once

#include "PAL/system/PalTypes.h"

class CReaderApp;

constexpr u32 kHistoryWriteBackMs = 60000;

void StartHistoryWriteBack(CReaderApp& app);
void StopHistoryWriteBack(CReaderApp& app);
