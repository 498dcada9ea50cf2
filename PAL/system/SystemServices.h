// The Palm-style system services: random numbers, decimal text, sounds, the clock in
// seconds since 1904 (local time), date words and texts with parameters.
#pragma once

#include "PAL/system/PalTypes.h"

// A seed of 0 goes on with the generator's sequence (seeded from the clock on first use);
// any other seed restarts it. The result is 0..32767.
i16 SysRandom(u32 seed);
i32 StrAToI(const char* text);
// Plays the sound file synchronously.
void SndPlayFile(const char* fileName);
u32 TimGetSeconds();
// Date word: bits 0-6 year − 1904, bits 7-10 month, bits 11-15 day. Any time up to
// 1970-01-01 00:00 gives 1970-01-01.
void DateSecondsToDate(u32 seconds, u16* date);
// The template with "^0".."^3" replaced in one pass by the parameters that are given (a
// null parameter keeps its placeholder); a new narrow block, null when out of memory.
char* TxtParamString(const char* pattern, const char* p0, const char* p1, const char* p2, const char* p3);
