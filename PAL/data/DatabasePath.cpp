// Database folder, database file names and narrow/wide path conversion.
#include "PAL/data/DatabasePath.h"

#include <cstring>

// Builds and converts the paths under which database files are opened, created and written back.
// Failure shows as an empty string, or as false from NarrowPath, so callers test the result before
// using it.
const WCHAR* g_databaseFolder = u"\\My Documents\\Orvane\\";

std::u16string WidePath(const char* narrow)
{
    if (!narrow)
        return {};
    std::size_t length = std::strlen(narrow);
    if (length >= MAX_PATH)
        return {};
    std::u16string wide(length, u'\0');
    // The cast to unsigned char prevents sign extension where char is signed: byte 0xE9 must
    // become U+00E9, not U+FFE9.
    for (std::size_t i = 0; i < length; ++i)
        wide[i] = static_cast<unsigned char>(narrow[i]);
    return wide;
}

bool NarrowPath(const std::u16string& wide, char* narrow)
{
    narrow[0] = '\0';
    if (wide.size() >= MAX_PATH)
        return false;
    for (char16_t c : wide) {
        if (c > 0xFF)
            return false;
    }
    for (std::size_t i = 0; i < wide.size(); ++i)
        narrow[i] = static_cast<char>(wide[i]);
    narrow[wide.size()] = '\0';
    return true;
}

std::u16string NewDatabasePath(const char* name)
{
    if (!name || !*name || std::strpbrk(name, "\\/"))
        return {};
    std::u16string wideName = WidePath(name);
    std::u16string path = g_databaseFolder + wideName + u".pdb";
    if (wideName.empty() || path.size() >= MAX_PATH)
        return {};
    return path;
}

std::u16string WriteBackPath(const std::u16string& path) { return path + u".new"; }
