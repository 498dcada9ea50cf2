// PNG snapshots of the screen or of any surface (tests, CI, bug reports), and the
// reader that tests compare them with.
#pragma once

#include "host/gdi/Surface.h"

namespace host::display {

// 8-bit RGB. The file appears whole or not at all: it is written beside the target
// and renamed over it. False when the surface is empty or a write fails.
bool WriteSurfacePng(const host::gdi::Surface& surface, const char* path);
bool WriteScreenPng(const char* path);

// Reads any PNG into 0x00RRGGBB pixels (alpha dropped). False, with `out` untouched,
// when the file is missing or not a whole PNG.
bool ReadPng(const char* path, host::gdi::Surface* out);

}  // namespace host::display
