// Folder existence and creation with missing parents.
#include "PAL/data/Folders.h"

#include <string>

#include "host/sys/WinBaseFiles.h"

bool DirExists(LPCWSTR path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDirectoryPath(LPCWSTR path)
{
    if (DirExists(path))
        return true;
    std::u16string text(path);
    std::size_t lastSeparator = text.rfind(u'\\');
    if (lastSeparator == std::u16string::npos)
        return false;
    // The device root "\" always exists; only deeper parents need creating.
    if (lastSeparator > 0 && !CreateDirectoryPath(text.substr(0, lastSeparator).c_str()))
        return false;
    if (lastSeparator + 1 == text.size())
        return true;
    return CreateDirectoryW(path, nullptr) != FALSE;
}
