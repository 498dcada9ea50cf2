// Preference chunks in the registry.
#include "PAL/system/Preferences.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/sys/WinReg.h"
#include "host/win/WinConstants.h"

namespace {

constexpr std::uint32_t kChunkSize = 2048;
constexpr REGSAM kReadAccess = 0x20019;
constexpr REGSAM kWriteAccess = 0x20006;

constexpr std::uint32_t FourCharCode(const char (&code)[5]) {
    return (static_cast<std::uint32_t>(code[0]) << 24) | (static_cast<std::uint32_t>(code[1]) << 16) |
           (static_cast<std::uint32_t>(code[2]) << 8) | static_cast<std::uint32_t>(code[3]);
}

const char16_t* KeyOfCreator(std::uint32_t creator) {
    if (creator == FourCharCode("ZELd")) return u"Software\\ZEL\\Mardo";
    if (creator == FourCharCode("ZELr")) return u"Software\\ZEL\\Pellom";
    return u"Software\\ZEL\\Lumera";
}

// "Preferences" for chunk 0, "Preferences<k>" after it.
std::u16string ChunkName(std::uint32_t k) {
    std::u16string name = u"Preferences";
    if (k == 0) return name;
    char digits[12];
    std::snprintf(digits, sizeof digits, "%u", k);
    for (const char* c = digits; *c; ++c) name += static_cast<char16_t>(*c);
    return name;
}

// Reads up to `wanted` bytes of a value. The registry refuses a buffer smaller than the
// value, so a value longer than wanted is read whole and its first bytes kept: the record
// then gets the bytes asked for instead of none.
bool ReadChunk(HKEY key, const std::u16string& name, std::uint32_t valueSize, std::uint8_t* out, std::uint32_t wanted,
               std::uint32_t* read) {
    std::vector<BYTE> whole(valueSize);
    DWORD size = valueSize;
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, whole.data(), &size) != ERROR_SUCCESS) return false;
    *read = size < wanted ? size : wanted;
    if (*read > 0) std::memcpy(out, whole.data(), *read);
    return true;
}

}  // namespace

std::int16_t PrefGetAppPreferences(std::uint32_t creator, std::uint16_t, void* prefs, std::uint16_t* size, bool) {
    HKEY key;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyOfCreator(creator), 0, nullptr, 0, kReadAccess, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return -1;
    if (disposition == REG_CREATED_NEW_KEY) {
        RegCloseKey(key);
        return -1;
    }
    std::uint32_t wanted = *size;
    std::uint32_t read = 0;
    auto* out = static_cast<std::uint8_t*>(prefs);
    for (std::uint32_t k = 0; wanted > 0; ++k) {
        std::u16string name = ChunkName(k);
        DWORD valueSize = 0;
        if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, &valueSize) != ERROR_SUCCESS) {
            if (k == 0) {
                RegCloseKey(key);
                return -1;
            }
            break;
        }
        // A short chunk before this one ends the record: a later chunk would land at the
        // wrong offset (the check holds for records of any size, short ones included).
        if (k > 0 && read != k * kChunkSize) break;
        std::uint32_t got = 0;
        if (!ReadChunk(key, name, valueSize, out + read, wanted, &got)) {
            if (k == 0) {
                RegCloseKey(key);
                return -1;
            }
            break;
        }
        read += got;
        wanted -= got;
    }
    *size = static_cast<std::uint16_t>(read);
    RegCloseKey(key);
    return 0;
}

std::int16_t PrefSetAppPreferences(std::uint32_t creator, std::uint16_t, std::int16_t, const void* prefs,
                                   std::uint16_t size, bool) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyOfCreator(creator), 0, nullptr, 0, kWriteAccess, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return -1;
    // The chunks go out in one change of the registry: a failed write must not leave a new
    // first chunk beside the old later ones, which the next read would join into one record.
    const auto* in = static_cast<const BYTE*>(prefs);
    std::vector<std::u16string> names;
    std::vector<host::sys::RegistryValueWrite> chunks;
    for (std::uint32_t k = 0; k * kChunkSize < size; ++k) names.push_back(ChunkName(k));
    for (std::uint32_t k = 0; k < names.size(); ++k) {
        std::uint32_t offset = k * kChunkSize;
        std::uint32_t bytes = size - offset < kChunkSize ? size - offset : kChunkSize;
        chunks.push_back({names[k], REG_BINARY, in + offset, bytes});
    }
    LONG status = host::sys::SetRegistryValues(key, chunks);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 0 : -1;
}
