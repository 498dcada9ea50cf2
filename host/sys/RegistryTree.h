// The registry held in memory: the predefined roots with their keys and values. Key and
// value names keep the case they were created with and are found without regard to case.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/win/WinTypes.h"

namespace host::sys {

struct RegistryValue {
    std::u16string name;  // empty: the key's default value
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct RegistryKey {
    std::u16string name;
    std::vector<RegistryValue> values;
    std::vector<std::unique_ptr<RegistryKey>> subkeys;

    RegistryKey() = default;
    explicit RegistryKey(std::u16string keyName) : name(std::move(keyName)) {}
    RegistryKey(const RegistryKey& other);
    RegistryKey& operator=(const RegistryKey& other);

    RegistryKey* FindSubkey(std::u16string_view subkeyName) const;
    RegistryKey* AddSubkey(std::u16string_view subkeyName);
    bool RemoveSubkey(std::u16string_view subkeyName);
    RegistryValue* FindValue(std::u16string_view valueName);
    void SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(std::u16string_view valueName);
};

// The predefined roots, by their names in the file ("HKEY_LOCAL_MACHINE", ...).
struct RegistryTree {
    RegistryKey classesRoot{u"HKEY_CLASSES_ROOT"};
    RegistryKey currentUser{u"HKEY_CURRENT_USER"};
    RegistryKey localMachine{u"HKEY_LOCAL_MACHINE"};
    RegistryKey users{u"HKEY_USERS"};

    // The root of that name, or null.
    RegistryKey* RootNamed(std::u16string_view rootName);
    std::vector<RegistryKey*> Roots();
};

// A key's place in the tree: its root's name and the names of the keys down to it.
struct RegistryPath {
    std::u16string root;
    std::vector<std::u16string> names;
};

// The key at a path, or null when a key on the way is missing.
RegistryKey* FindKey(RegistryTree& tree, const RegistryPath& path);
// The key at a path, the missing keys on the way added; null only for an unknown root.
// `created` is set when a key was added.
RegistryKey* FindOrAddKey(RegistryTree& tree, const RegistryPath& path, bool* created);
// Keys nest at most this deep below their root (the file is outside input: a deeper
// nesting would only serve to exhaust the stack).
constexpr std::size_t kMaxKeyDepth = 512;

// Appends the parts of a subkey text split at '\' (empty parts skipped); false for a name
// part over 255 characters or a path deeper than kMaxKeyDepth.
bool SplitKeyNames(std::u16string_view subKey, std::vector<std::u16string>* names);

}  // namespace host::sys
