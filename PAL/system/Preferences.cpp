// Preference chunks in the registry.
#include "PAL/system/Preferences.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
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

// Reads up to `wanted` bytes of a value into out and, when the value is longer, all of it into
// whole. The registry refuses a buffer smaller than the value, so a longer value is read whole.
bool ReadChunk(HKEY key, const std::u16string& name, std::uint32_t valueSize, std::uint8_t* out, std::uint32_t wanted,
               std::uint32_t* read, std::vector<BYTE>* whole) {
    whole->resize(valueSize);
    DWORD size = valueSize;
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, whole->data(), &size) != ERROR_SUCCESS) return false;
    whole->resize(size);
    *read = size < wanted ? size : wanted;
    if (*read > 0) std::memcpy(out, whole->data(), *read);
    return true;
}

// "<name>.bak", then "<name>.<n>.bak": the names of copies, as database files get theirs.
std::u16string CopyName(const std::u16string& name, unsigned n) {
    std::string suffix = n == 0 ? ".bak" : "." + std::to_string(n) + ".bak";
    return name + std::u16string(suffix.begin(), suffix.end());
}

std::deque<PrefDamagedValue>& DamagedValues() {
    static std::deque<PrefDamagedValue> found;
    return found;
}

// The creators whose stored record holds a damaged value no copy could be kept of: their record
// is left as it stands rather than written over.
std::vector<std::uint32_t>& HeldCreators() {
    static std::vector<std::uint32_t> held;
    return held;
}

bool IsHeld(std::uint32_t creator) {
    const auto& held = HeldCreators();
    return std::find(held.begin(), held.end(), creator) != held.end();
}

// Keeps the damaged value under the first free copy name beside it; false when no copy could
// be written. copyPath receives "<key>\<copy name>", the key as it stands below HKEY_LOCAL_MACHINE.
bool KeepCopyOfValue(std::uint32_t creator, const std::u16string& name, const std::vector<BYTE>& value,
                     char* copyPath, std::size_t capacity) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyOfCreator(creator), 0, nullptr, 0, kWriteAccess, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    bool kept = false;
    std::u16string copy;
    // Names taken by earlier copies are passed over; the bound only stops a key that refuses
    // every name from holding the start for ever.
    for (unsigned n = 0; n < 1000 && !kept; ++n) {
        copy = CopyName(name, n);
        DWORD size = 0;
        if (RegQueryValueExW(key, copy.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) continue;
        kept = RegSetValueExW(key, copy.c_str(), 0, REG_BINARY, value.data(), static_cast<DWORD>(value.size())) ==
               ERROR_SUCCESS;
        if (!kept) break;
    }
    RegCloseKey(key);
    if (!kept) return false;
    std::string path;
    for (const char16_t* c = KeyOfCreator(creator); *c; ++c) path += static_cast<char>(*c);
    path += '\\';
    for (char16_t c : copy) path += static_cast<char>(c);
    std::snprintf(copyPath, capacity, "%s", path.c_str());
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
        // A chunk holds at most kChunkSize bytes: the bytes of a longer value behind them are
        // no part of the record, and taking them would put them in the next chunks' places.
        std::uint32_t got = 0;
        std::vector<BYTE> whole;
        if (!ReadChunk(key, name, valueSize, out + read, std::min(wanted, kChunkSize), &got, &whole)) {
            if (k == 0) {
                RegCloseKey(key);
                return -1;
            }
            break;
        }
        if (whole.size() > kChunkSize) {
            PrefDamagedValue damaged{};
            if (!KeepCopyOfValue(creator, name, whole, damaged.copyPath, sizeof damaged.copyPath)) {
                // Without a copy the stored record stays as it is and unused.
                DamagedValues().push_back(damaged);
                if (!IsHeld(creator)) HeldCreators().push_back(creator);
                RegCloseKey(key);
                return -1;
            }
            DamagedValues().push_back(damaged);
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
    if (IsHeld(creator)) return -1;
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

bool PrefTakeDamagedValue(PrefDamagedValue* out) {
    auto& found = DamagedValues();
    if (found.empty() || !out) return false;
    *out = found.front();
    found.pop_front();
    return true;
}

void ForgetHeldPreferencesForTesting() { HeldCreators().clear(); }
