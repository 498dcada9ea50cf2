// The folders that the maker's programs share through the registry: the custom fonts and
// the sibling programs whose presence enables the concordance and explorer modes.
#pragma once

#include "PAL/system/PalTypes.h"

enum SiblingKind : u32 {
    kSiblingConcordance = 1,  // "veskpath", vesk.exe
    kSiblingExplorer = 2,     // "tolnpath", toln.exe
};

// Values are read into buffers of this many bytes.
inline constexpr u32 kCommonPathBytes = 520;

// Reads the value of HKEY_LOCAL_MACHINE "Software\ZEL\Common" into a zeroed buffer of
// *ioBytes bytes (at most kCommonPathBytes); the text always ends in a NUL. False when the
// key or the value is missing or is no text.
bool ReadCommonValue(const char16_t* valueName, char16_t* buffer, u32* ioBytes);
// "veskpath" for kind 1, "tolnpath" for kind 2.
bool ReadCommonPath(char16_t* buffer, u32* ioBytes, u32 kind);
// True when the kind's folder holds the file.
bool FindSiblingProgram(u32 kind, const char16_t* fileName);
