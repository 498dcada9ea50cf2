// Keys and values of the in-memory registry.
#include "host/sys/RegistryTree.h"

#include <algorithm>

#include "host/sys/CaseFold.h"

namespace host::sys {

RegistryKey::RegistryKey(const RegistryKey& other) : name(other.name), values(other.values) {
    subkeys.reserve(other.subkeys.size());
    for (const auto& subkey : other.subkeys) subkeys.push_back(std::make_unique<RegistryKey>(*subkey));
}

RegistryKey& RegistryKey::operator=(const RegistryKey& other) {
    if (this != &other) {
        RegistryKey copy(other);
        name = std::move(copy.name);
        values = std::move(copy.values);
        subkeys = std::move(copy.subkeys);
    }
    return *this;
}

RegistryKey* RegistryKey::FindSubkey(std::u16string_view subkeyName) const {
    for (const auto& subkey : subkeys) {
        if (EqualIgnoringCase(subkey->name, subkeyName)) return subkey.get();
    }
    return nullptr;
}

RegistryKey* RegistryKey::AddSubkey(std::u16string_view subkeyName) {
    if (RegistryKey* existing = FindSubkey(subkeyName)) return existing;
    subkeys.push_back(std::make_unique<RegistryKey>(std::u16string(subkeyName)));
    return subkeys.back().get();
}

bool RegistryKey::RemoveSubkey(std::u16string_view subkeyName) {
    auto found = std::find_if(subkeys.begin(), subkeys.end(),
                              [&](const auto& subkey) { return EqualIgnoringCase(subkey->name, subkeyName); });
    if (found == subkeys.end()) return false;
    subkeys.erase(found);
    return true;
}

RegistryValue* RegistryKey::FindValue(std::u16string_view valueName) {
    for (RegistryValue& value : values) {
        if (EqualIgnoringCase(value.name, valueName)) return &value;
    }
    return nullptr;
}

void RegistryKey::SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data) {
    if (RegistryValue* existing = FindValue(valueName)) {
        existing->type = type;
        existing->data = std::move(data);
        return;
    }
    values.push_back(RegistryValue{std::u16string(valueName), type, std::move(data)});
}

bool RegistryKey::RemoveValue(std::u16string_view valueName) {
    auto found = std::find_if(values.begin(), values.end(),
                              [&](const RegistryValue& value) { return EqualIgnoringCase(value.name, valueName); });
    if (found == values.end()) return false;
    values.erase(found);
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
