/*
 * Reads shared text values from one registry key and tells whether a sibling program's file
 * exists. FindSiblingProgram gets its folder through ReadCommonPath, which picks the value name
 * and leaves the reading to ReadCommonValue. The byte count goes in as the buffer's capacity and
 * comes back as the bytes read, 0 on failure, so it must be set again before each call.
 */
#include "reader/app/CommonPaths.h"

#include <cstring>
#include <string>

#include "host/sys/WinBaseFiles.h"
#include "host/sys/WinReg.h"

bool ReadCommonValue(const char16_t* valueName, char16_t* buffer, u32* ioBytes)
{
    u32 capacity = *ioBytes < kCommonPathBytes ? *ioBytes : kCommonPathBytes;
    *ioBytes = 0;
    if (capacity < sizeof(char16_t))
        return false;
    std::memset(buffer, 0, capacity);
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Common", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    // One character short of the buffer, so the text always ends in a NUL.
    DWORD size = capacity - sizeof(char16_t);
    LONG result = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) {
        // A failed read or a value of another type may have left bytes behind; they are cleared.
        std::memset(buffer, 0, capacity);
        return false;
    }
    *ioBytes = size;
    return true;
}

bool ReadCommonPath(char16_t* buffer, u32* ioBytes, u32 kind)
{
    return ReadCommonValue(kind == kSiblingConcordance ? u"veskpath" : u"tolnpath", buffer, ioBytes);
}

bool FindSiblingProgram(u32 kind, const char16_t* fileName)
{
    char16_t folder[kCommonPathBytes / sizeof(char16_t)];
    u32 bytes = sizeof folder;
    // An empty folder would make the path "\" plus the file name, which searches the root of the
    // current drive.
    if (!ReadCommonPath(folder, &bytes, kind) || !folder[0])
        return false;
    std::u16string path(folder);
    path += u'\\';
    path += fileName;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}
