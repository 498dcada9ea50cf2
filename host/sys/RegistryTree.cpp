// Keys and values of the in-memory registry.
#include "host/sys/RegistryTree.h"

#include <cstddef>

#include "host/sys/CaseFold.h"

namespace host::sys {

// Holds keys and values in vectors and finds them by name, ignoring case, through a hash index.
// The hash is FNV-1a over both bytes of each folded character, so names that differ only in case
// get the same hash. The index stores positions in the vectors, not names, so adding an entry and
// indexing it must go together, and a removal rebuilds the index. FindKey and FindOrAddKey walk
// from a root down through these look-ups, one name at a time.
std::uint32_t FoldedNameIndex::FoldedHash(std::u16string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char16_t c : name) {
        const char16_t folded = FoldCase(c);
        hash = (hash ^ (folded & 0xFF)) * 16777619u;
        hash = (hash ^ (folded >> 8)) * 16777619u;
    }
    return hash;
}

// Starts at the slot the hash selects and steps on to the next free one, wrapping from the last to
// the first. The mask works because the size is a power of two, and the search ends because Add
// keeps at least half the slots empty.
void FoldedNameIndex::Place(Slot slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot.hash & mask;
    while (slots_[i].position != 0) i = (i + 1) & mask;
    slots_[i] = slot;
}

void FoldedNameIndex::Add(std::u16string_view name, std::size_t position) {
    // At most half full, so that a look-up meets an empty slot soon.
    if ((count_ + 1) * 2 > slots_.size()) {
        // A slot's place depends on the table's size, so the old slots are placed anew; their
        // stored hashes save hashing the names again. With 16 slots the ninth entry brings this
        // on, as 9 * 2 is more than 16, and the table grows to 32.
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{0, 0});
        for (const Slot& slot : old)
            if (slot.position != 0) Place(slot);
    }
    // Positions are stored plus one because 0 marks an empty slot. Duplicates are not looked for
    // here: AddSubkey and SetValue search before they add.
    Place(Slot{static_cast<std::uint32_t>(position + 1), FoldedHash(name)});
    ++count_;
}

void FoldedNameIndex::Clear() {
    slots_.clear();
    count_ = 0;
}

// The indexes can be copied as they are, since they hold positions and the copy keeps the same
// order. Subkeys are copied all the way down, so a change to the copy does not reach the original.
RegistryKey::RegistryKey(const RegistryKey& other)
    : name(other.name), values_(other.values_), valueIndex_(other.valueIndex_), subkeyIndex_(other.subkeyIndex_) {
    subkeys_.reserve(other.subkeys_.size());
    for (const auto& subkey : other.subkeys_) subkeys_.push_back(std::make_unique<RegistryKey>(*subkey));
}

RegistryKey& RegistryKey::operator=(const RegistryKey& other) {
    if (this != &other) {
        // The full copy comes first because `other` may lie below this key, and replacing subkeys_
        // would destroy it while it was still being read.
        RegistryKey copy(other);
        name = std::move(copy.name);
        values_ = std::move(copy.values_);
        subkeys_ = std::move(copy.subkeys_);
        valueIndex_ = std::move(copy.valueIndex_);
        subkeyIndex_ = std::move(copy.subkeyIndex_);
    }
    return *this;
}

std::size_t RegistryKey::SubkeyPosition(std::u16string_view subkeyName) const {
    return subkeyIndex_.Find(subkeyName, [this](std::size_t i) -> std::u16string_view { return subkeys_[i]->name; });
}

std::size_t RegistryKey::ValuePosition(std::u16string_view valueName) const {
    return valueIndex_.Find(valueName, [this](std::size_t i) -> std::u16string_view { return values_[i].name; });
}

RegistryKey* RegistryKey::FindSubkey(std::u16string_view subkeyName) const {
    std::size_t position = SubkeyPosition(subkeyName);
    return position == FoldedNameIndex::npos ? nullptr : subkeys_[position].get();
}

// A key already there under another case is returned with its first spelling. The pointer stays
// good while further subkeys are added, as the vector holds the keys by pointer.
RegistryKey* RegistryKey::AddSubkey(std::u16string_view subkeyName) {
    if (RegistryKey* existing = FindSubkey(subkeyName)) return existing;
    // The size before the push is the position the new key will have.
    subkeyIndex_.Add(subkeyName, subkeys_.size());
    subkeys_.push_back(std::make_unique<RegistryKey>(std::u16string(subkeyName)));
    return subkeys_.back().get();
}

// A removal moves the entries behind it forward: the index is made again, as the removals of
// keys and values are rare beside the look-ups.
bool RegistryKey::RemoveSubkey(std::u16string_view subkeyName) {
    std::size_t position = SubkeyPosition(subkeyName);
    if (position == FoldedNameIndex::npos) return false;
    // This destroys the whole subtree, and pointers to keys in it with it.
    subkeys_.erase(subkeys_.begin() + static_cast<std::ptrdiff_t>(position));
    subkeyIndex_.Clear();
    for (std::size_t i = 0; i < subkeys_.size(); ++i) subkeyIndex_.Add(subkeys_[i]->name, i);
    return true;
}

// The pointer leads into the vector itself, so adding or removing a value of this key can make it
// dangle.
RegistryValue* RegistryKey::FindValue(std::u16string_view valueName) {
    std::size_t position = ValuePosition(valueName);
    return position == FoldedNameIndex::npos ? nullptr : &values_[position];
}

// An existing value keeps its place and the spelling of its name; just the type and data are
// replaced.
void RegistryKey::SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data) {
    if (RegistryValue* existing = FindValue(valueName)) {
        existing->type = type;
        existing->data = std::move(data);
        return;
    }
    valueIndex_.Add(valueName, values_.size());
    values_.push_back(RegistryValue{std::u16string(valueName), type, std::move(data)});
}

bool RegistryKey::RemoveValue(std::u16string_view valueName) {
    std::size_t position = ValuePosition(valueName);
    if (position == FoldedNameIndex::npos) return false;
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(position));
    valueIndex_.Clear();
    for (std::size_t i = 0; i < values_.size(); ++i) valueIndex_.Add(values_[i].name, i);
    return true;
}

RegistryKey* RegistryTree::RootNamed(std::u16string_view rootName) {
    for (RegistryKey* root : Roots()) {
        if (EqualIgnoringCase(root->name, rootName)) return root;
    }
    return nullptr;
}

// The order here is the order of the roots in the written file. The pointers are gathered at each
// call, so a copied tree gives its own roots and not those of the original.
std::vector<RegistryKey*> RegistryTree::Roots() { return {&classesRoot, &currentUser, &localMachine, &users}; }

// A path without names gives the root itself, and an unknown root gives null.
RegistryKey* FindKey(RegistryTree& tree, const RegistryPath& path) {
    RegistryKey* key = tree.RootNamed(path.root);
    for (const std::u16string& name : path.names) {
        if (!key) return nullptr;
        key = key->FindSubkey(name);
    }
    return key;
}

// `*created` is set to true but not to false, so the caller has to clear it first. With an unknown
// root nothing is added and null comes back.
RegistryKey* FindOrAddKey(RegistryTree& tree, const RegistryPath& path, bool* created) {
    RegistryKey* key = tree.RootNamed(path.root);
    for (std::size_t i = 0; key && i < path.names.size(); ++i) {
        RegistryKey* next = key->FindSubkey(path.names[i]);
        if (!next) {
            next = key->AddSubkey(path.names[i]);
            *created = true;
        }
        key = next;
    }
    return key;
}

bool SplitKeyNames(std::u16string_view subKey, std::vector<std::u16string>* names) {
    std::size_t start = 0;
    while (start <= subKey.size()) {
        std::size_t stop = subKey.find(u'\\', start);
        if (stop == std::u16string_view::npos) stop = subKey.size();
        if (stop > start) {
            // Names already in the vector count towards the depth limit. On failure, the names
            // split off so far stay in it.
            if (stop - start > 255 || names->size() >= kMaxKeyDepth) return false;
            names->emplace_back(subKey.substr(start, stop - start));
        }
        start = stop + 1;
    }
    return true;
}

}  // namespace host::sys
