// Device paths of database files: the folder of new databases, a new database's path from
// its name, and the conversion between the API's narrow paths and the platform's wide ones
// (one byte per character, Latin-1).
#pragma once

#include <string>

#include "host/sys/WinBaseFiles.h"

// "\My Documents\Orvane\", with the final backslash.
extern const WCHAR* g_databaseFolder;

// The wide form of a narrow path; empty for null or a path of MAX_PATH characters or more.
std::u16string WidePath(const char* narrow);
// The narrow form into a MAX_PATH-byte buffer; false (out empty) when the path is too long
// or holds a character that one byte cannot carry.
bool NarrowPath(const std::u16string& wide, char* narrow);
// g_databaseFolder + name + ".pdb"; empty when the name is empty, holds a path separator
// (it would lead out of the folder) or the path would be too long.
std::u16string NewDatabasePath(const char* name);
// Where a changed database is written before it takes the place of the old file.
std::u16string WriteBackPath(const std::u16string& path);
