// The maker's TrueType files that the reader adds to the system's fonts for its run, from
// the folder the registry names; a missing folder or file is no error.
#pragma once

// AddFontResourceW for each file, in order; results are ignored.
void InstallCustomFonts();
// RemoveFontResourceW for the same files.
void RemoveCustomFonts();
