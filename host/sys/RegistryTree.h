// The registry held in memory: the predefined roots with their keys and values. Key and
// value names keep the case they were created with and are found without regard to case.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sys/CaseFold.h"
#include "host/win/WinTypes.h"

namespace host::sys {

struct RegistryValue {
    std::u16string name;  // empty: the key's default value
    DWORD type = 0;
    std::vector<BYTE> data;
};

// Positions in a list of named entries by their case-folded names, so that a key with very
// many values or subkeys finds one in constant time and loads in time linear in their number.
// The table holds positions and hashes alone, open-addressed: a look-up reads one or two
// slots and the name of the entry it finds.
class FoldedNameIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The position of the entry of that name, or npos; nameAt(position) is an entry's name.
    template <typename NameAt>
    std::size_t Find(std::u16string_view name, NameAt nameAt) const {
        if (slots_.empty()) return npos;
        const std::uint32_t hash = FoldedHash(name);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask; slots_[i].position != 0; i = (i + 1) & mask) {
            const std::size_t position = slots_[i].position - 1;
            if (slots_[i].hash == hash && EqualIgnoringCase(nameAt(position), name)) return position;
        }
        return npos;
    }
    // Adds the entry at the position, whose name no entry of the list has yet.
    void Add(std::u16string_view name, std::size_t position);
    // Forgets every entry (after a removal the entries behind it moved and are added again).
    void Clear();

private:
    struct Slot {
        std::uint32_t position;  // the entry's position + 1; 0 for an empty slot
        std::uint32_t hash;
    };
    static std::uint32_t FoldedHash(std::u16string_view name);
    void Place(Slot slot);

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// Values and subkeys keep the order they were added in, which is the order the file lists
// them in and enumeration hands them out in; they change only through the calls below, which
// keep the indexes beside them.
struct RegistryKey {
    std::u16string name;

    RegistryKey() = default;
    explicit RegistryKey(std::u16string keyName) : name(std::move(keyName)) {}
    RegistryKey(const RegistryKey& other);
    RegistryKey& operator=(const RegistryKey& other);

    const std::vector<RegistryValue>& Values() const { return values_; }
    const std::vector<std::unique_ptr<RegistryKey>>& Subkeys() const { return subkeys_; }

    RegistryKey* FindSubkey(std::u16string_view subkeyName) const;
    RegistryKey* AddSubkey(std::u16string_view subkeyName);
    bool RemoveSubkey(std::u16string_view subkeyName);
    RegistryValue* FindValue(std::u16string_view valueName);
    void SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(std::u16string_view valueName);

private:
    std::size_t SubkeyPosition(std::u16string_view subkeyName) const;
    std::size_t ValuePosition(std::u16string_view valueName) const;

    std::vector<RegistryValue> values_;
    std::vector<std::unique_ptr<RegistryKey>> subkeys_;
    FoldedNameIndex valueIndex_;
    FoldedNameIndex subkeyIndex_;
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
