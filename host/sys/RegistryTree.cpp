// Keys and values of the in-memory registry.
#include "host/sys/RegistryTree.h"

#include <cstddef>

#include "host/sys/CaseFold.h"

namespace host::sys {

std::size_t FoldedNameIndex::Find(std::u16string_view name) const {
    auto found = positions_.find(FoldCase(name));
    return found == positions_.end() ? npos : found->second;
}

void FoldedNameIndex::Add(std::u16string_view name, std::size_t position) { positions_.emplace(FoldCase(name), position); }

void FoldedNameIndex::Remove(std::u16string_view name, std::size_t position) {
    positions_.erase(FoldCase(name));
    for (auto& entry : positions_) {
        if (entry.second > position) --entry.second;
    }
}

RegistryKey::RegistryKey(const RegistryKey& other)
    : name(other.name), values_(other.values_), valueIndex_(other.valueIndex_), subkeyIndex_(other.subkeyIndex_) {
    subkeys_.reserve(other.subkeys_.size());
    for (const auto& subkey : other.subkeys_) subkeys_.push_back(std::make_unique<RegistryKey>(*subkey));
}

RegistryKey& RegistryKey::operator=(const RegistryKey& other) {
    if (this != &other) {
        RegistryKey copy(other);
        name = std::move(copy.name);
        values_ = std::move(copy.values_);
        subkeys_ = std::move(copy.subkeys_);
        valueIndex_ = std::move(copy.valueIndex_);
        subkeyIndex_ = std::move(copy.subkeyIndex_);
    }
    return *this;
}

RegistryKey* RegistryKey::FindSubkey(std::u16string_view subkeyName) const {
    std::size_t position = subkeyIndex_.Find(subkeyName);
    return position == FoldedNameIndex::npos ? nullptr : subkeys_[position].get();
}

RegistryKey* RegistryKey::AddSubkey(std::u16string_view subkeyName) {
    if (RegistryKey* existing = FindSubkey(subkeyName)) return existing;
    subkeyIndex_.Add(subkeyName, subkeys_.size());
    subkeys_.push_back(std::make_unique<RegistryKey>(std::u16string(subkeyName)));
    return subkeys_.back().get();
}

bool RegistryKey::RemoveSubkey(std::u16string_view subkeyName) {
    std::size_t position = subkeyIndex_.Find(subkeyName);
    if (position == FoldedNameIndex::npos) return false;
    subkeyIndex_.Remove(subkeyName, position);
    subkeys_.erase(subkeys_.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

RegistryValue* RegistryKey::FindValue(std::u16string_view valueName) {
    std::size_t position = valueIndex_.Find(valueName);
    return position == FoldedNameIndex::npos ? nullptr : &values_[position];
}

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
    std::size_t position = valueIndex_.Find(valueName);
    if (position == FoldedNameIndex::npos) return false;
    valueIndex_.Remove(valueName, position);
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

RegistryKey* RegistryTree::RootNamed(std::u16string_view rootName) {
    for (RegistryKey* root : Roots()) {
        if (EqualIgnoringCase(root->name, rootName)) return root;
    }
    return nullptr;
}

std::vector<RegistryKey*> RegistryTree::Roots() { return {&classesRoot, &currentUser, &localMachine, &users}; }

RegistryKey* FindKey(RegistryTree& tree, const RegistryPath& path) {
    RegistryKey* key = tree.RootNamed(path.root);
    for (const std::u16string& name : path.names) {
        if (!key) return nullptr;
        key = key->FindSubkey(name);
    }
    return key;
}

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
            if (stop - start > 255 || names->size() >= kMaxKeyDepth) return false;
            names->emplace_back(subKey.substr(start, stop - start));
        }
        start = stop + 1;
    }
    return true;
}

}  // namespace host::sys
