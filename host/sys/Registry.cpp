// The registry calls: open key handles name a key by its store and path, so a handle to a
// key that was deleted reports ERROR_KEY_DELETED instead of reaching freed memory, and a
// handle of one registry is refused by the calls of the other.
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "host/sys/FileErrors.h"
#include "host/sys/RegistryCalls.h"
#include "host/sys/RegistryFile.h"
#include "host/sys/RegistryStore.h"
#include "host/sys/WinReg.h"

namespace host::sys {

namespace {

// Implements the registry calls on top of RegistryStore, with shared helpers that take the store
// as an argument and thin Reg functions that pass the Instance store. A handle is an id in one
// process-wide table that maps to a store and a path, never to a key object. Each call turns the
// handle into a path and looks the key up again inside the store's Read or Change callback. Create
// and open add a handle once the store call has succeeded; RegCloseKey removes it without touching
// the tree.
struct OpenKey {
    RegistryStore* store = nullptr;
    RegistryPath path;
};

// The mutex guards both the map and the counter. KeyOf takes it from inside store callbacks, so
// code that holds it must not call into a store, or the two could wait on each other.
struct KeyHandles {
    std::mutex mutex;
    std::unordered_map<std::uint32_t, OpenKey> open;
    std::uint32_t nextId = 1;
};

KeyHandles& Handles() {
    static KeyHandles handles;
    return handles;
}

// Root handles are constants that need no table entry and work with either store. Other handles
// must be open and belong to the given store. The path is copied out, so the caller can use it
// after the table lock is released, even if the handle is closed meanwhile.
bool PathOfHandle(RegistryStore& store, HKEY key, RegistryPath* out) {
    if (key == HKEY_CLASSES_ROOT) *out = {u"HKEY_CLASSES_ROOT", {}};
    else if (key == HKEY_CURRENT_USER) *out = {u"HKEY_CURRENT_USER", {}};
    else if (key == HKEY_LOCAL_MACHINE) *out = {u"HKEY_LOCAL_MACHINE", {}};
    else if (key == HKEY_USERS) *out = {u"HKEY_USERS", {}};
    else {
        KeyHandles& handles = Handles();
        std::lock_guard lock(handles.mutex);
        auto found = handles.open.find(key.id());
        if (found == handles.open.end() || found->second.store != &store) return false;
        *out = found->second.path;
    }
    return true;
}

HKEY NewHandle(RegistryStore& store, RegistryPath path) {
    KeyHandles& handles = Handles();
    std::lock_guard lock(handles.mutex);
    std::uint32_t id = handles.nextId++;
    // Ids stay within 1 to 0x7FFFFFFF, clear of the predefined root handles, whose values start at
    // 0x80000000. Zero is never given out either.
    if (handles.nextId >= 0x80000000u) handles.nextId = 1;
    handles.open[id] = OpenKey{&store, std::move(path)};
    return HKEY(id);
}

// The path of a subkey below a handle's key; ERROR_INVALID_HANDLE or ERROR_INVALID_PARAMETER.
LONG SubkeyPath(RegistryStore& store, HKEY key, LPCWSTR subKey, RegistryPath* out) {
    if (!PathOfHandle(store, key, out)) return ERROR_INVALID_HANDLE;
    // The names are added after those of the handle's own key. A null subkey adds none, so the
    // path stays that of the handle.
    if (subKey && !SplitKeyNames(subKey, &out->names)) return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

// Finds the key afresh for each call. The pointer belongs to the tree passed in, so use it only
// within the same store callback. Because the lookup goes by name, a handle whose key was deleted
// works again once a key of the same path is created.
LONG KeyOf(RegistryStore& store, RegistryTree& tree, HKEY key, RegistryKey** out) {
    RegistryPath path;
    if (!PathOfHandle(store, key, &path)) return ERROR_INVALID_HANDLE;
    *out = FindKey(tree, path);
    return *out ? ERROR_SUCCESS : static_cast<LONG>(ERROR_KEY_DELETED);
}

std::u16string_view NameOrDefault(LPCWSTR valueName) { return valueName ? std::u16string_view(valueName) : u""; }

// Copies a value's data by the platform's rule: a null buffer asks for the size only; a
// buffer that is too small fails with ERROR_MORE_DATA and learns the size needed.
LONG CopyValueData(const RegistryValue& value, DWORD* type, BYTE* data, DWORD* dataSize) {
    // The type is reported before any size check, so the caller learns it even when the data does
    // not fit.
    if (type) *type = value.type;
    auto size = static_cast<DWORD>(value.data.size());
    if (!data) {
        if (dataSize) *dataSize = size;
        return ERROR_SUCCESS;
    }
    if (!dataSize) return ERROR_INVALID_PARAMETER;
    // Nothing is copied on failure: a 10-byte value and a 4-byte buffer leave the buffer alone and
    // set the size to 10.
    if (*dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0) std::memcpy(data, value.data.data(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

// Copies a name and its NUL; `chars` holds the buffer size in characters and receives the
// name's length without the NUL.
LONG CopyName(const std::u16string& name, LPWSTR buffer, DWORD* chars) {
    if (!buffer || !chars) return ERROR_INVALID_PARAMETER;
    // Equality fails too, as the NUL needs a place: "Name" with room for 4 fails and reports 4, so
    // the retry must pass 5.
    if (*chars <= name.size()) {
        *chars = static_cast<DWORD>(name.size());
        return ERROR_MORE_DATA;
    }
    name.copy(buffer, name.size());
    buffer[name.size()] = u'\0';
    *chars = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace

namespace testing {
// Open handles survive this: they hold only paths, which are looked up in the reloaded tree at
// their next use.
void ReloadRegistry() {
    RegistryStore::Instance().Forget();
    RegistryStore::Device().Forget();
}
}  // namespace testing

LONG CreateKeyIn(RegistryStore& store, HKEY key, LPCWSTR subKey, PHKEY result, DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    RegistryPath path;
    if (LONG status = SubkeyPath(store, key, subKey, &path); status != ERROR_SUCCESS) return status;
    // Checks the whole path before the store is entered, so a bad name late in the path cannot
    // leave the keys before it created.
    for (const std::u16string& name : path.names) {
        if (!IsStorableKeyName(name)) return ERROR_INVALID_PARAMETER;
    }
    bool created = false;
    // Reports a change only when a key was added; opening an existing key this way leaves the
    // store unchanged.
    LONG status = store.Change([&](RegistryTree& tree, bool* changed) -> LONG {
        if (!FindOrAddKey(tree, path, &created)) return ERROR_KEY_DELETED;
        *changed = created;
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
    *result = NewHandle(store, std::move(path));
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG OpenKeyIn(RegistryStore& store, HKEY key, LPCWSTR subKey, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    RegistryPath path;
    if (LONG status = SubkeyPath(store, key, subKey, &path); status != ERROR_SUCCESS) return status;
    // Only the full path is tested, so a handle whose own key was deleted gives
    // ERROR_FILE_NOT_FOUND here, not ERROR_KEY_DELETED.
    LONG status = store.Read([&](RegistryTree& tree) -> LONG {
        return FindKey(tree, path) ? ERROR_SUCCESS : static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    });
    if (status != ERROR_SUCCESS) return status;
    *result = NewHandle(store, std::move(path));
    return ERROR_SUCCESS;
}

LONG QueryValueIn(RegistryStore& store, HKEY key, LPCWSTR valueName, DWORD* type, BYTE* data, DWORD* dataSize) {
    return store.Read([&](RegistryTree& tree) -> LONG {
        RegistryKey* found = nullptr;
        if (LONG status = KeyOf(store, tree, key, &found); status != ERROR_SUCCESS) return status;
        // A null name stands for the key's default value, stored under the empty name.
        RegistryValue* value = found->FindValue(NameOrDefault(valueName));
        if (!value) return ERROR_FILE_NOT_FOUND;
        return CopyValueData(*value, type, data, dataSize);
    });
}

LONG SetValuesIn(RegistryStore& store, HKEY key, std::span<const RegistryValueWrite> values) {
    // Every entry is checked before the first is written, so one bad entry refuses the whole batch
    // and no value changes.
    for (const RegistryValueWrite& value : values) {
        if ((!value.data && value.size > 0) || !IsStorableValueName(value.name)) return ERROR_INVALID_PARAMETER;
    }
    return store.Change([&](RegistryTree& tree, bool* changed) -> LONG {
        RegistryKey* found = nullptr;
        if (LONG status = KeyOf(store, tree, key, &found); status != ERROR_SUCCESS) return status;
        // Null data got through the check only with size 0, and gives an empty value. A name that
        // occurs twice is set twice in order, so the later entry wins.
        for (const RegistryValueWrite& value : values)
            found->SetValue(value.name, value.type, std::vector<BYTE>(value.data, value.data + (value.data ? value.size : 0)));
        *changed = true;
        return ERROR_SUCCESS;
    });
}

LONG SetValueIn(RegistryStore& store, HKEY key, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD dataSize) {
    const RegistryValueWrite value{NameOrDefault(valueName), type, data, dataSize};
    return SetValuesIn(store, key, {&value, 1});
}

LONG SetRegistryValues(HKEY key, std::span<const RegistryValueWrite> values) {
    return SetValuesIn(RegistryStore::Instance(), key, values);
}

// Closing a root succeeds and does nothing. Any other handle must be open in this store, so
// closing it a second time gives ERROR_INVALID_HANDLE unless its id has been given out again.
LONG CloseKeyIn(RegistryStore& store, HKEY key) {
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_USERS)
        return ERROR_SUCCESS;
    KeyHandles& handles = Handles();
    std::lock_guard lock(handles.mutex);
    auto found = handles.open.find(key.id());
    if (found == handles.open.end() || found->second.store != &store) return ERROR_INVALID_HANDLE;
    handles.open.erase(found);
    return ERROR_SUCCESS;
}

}  // namespace host::sys

using namespace host::sys;

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                     DWORD* disposition) {
    return CreateKeyIn(RegistryStore::Instance(), key, subKey, result, disposition);
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    return OpenKeyIn(RegistryStore::Instance(), key, subKey, result);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
    return QueryValueIn(RegistryStore::Instance(), key, valueName, type, data, dataSize);
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    return SetValueIn(RegistryStore::Instance(), key, valueName, type, data, dataSize);
}

LONG RegCloseKey(HKEY key) { return CloseKeyIn(RegistryStore::Instance(), key); }

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    return RegistryStore::Instance().Change([&](RegistryTree& tree, bool* changed) -> LONG {
        RegistryKey* found = nullptr;
        if (LONG status = KeyOf(RegistryStore::Instance(), tree, key, &found); status != ERROR_SUCCESS) return status;
        if (!found->RemoveValue(NameOrDefault(valueName))) return ERROR_FILE_NOT_FOUND;
        *changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    RegistryPath path;
    if (LONG status = SubkeyPath(RegistryStore::Instance(), key, subKey, &path); status != ERROR_SUCCESS) return status;
    // The handle's own path is needed to tell whether the subkey added any names: a handle two
    // names deep with a null subkey gives 2 against 2 and is refused.
    RegistryPath parentPath;
    PathOfHandle(RegistryStore::Instance(), key, &parentPath);
    // Deleting a root, or the handle's own key through an empty name, is refused.
    if (path.names.size() <= parentPath.names.size()) return ERROR_ACCESS_DENIED;
    return RegistryStore::Instance().Change([&](RegistryTree& tree, bool* changed) -> LONG {
        // The key is removed through its parent. The names cannot be empty here, since the check
        // above requires more of them than the handle's path has.
        RegistryPath parent{path.root, {path.names.begin(), path.names.end() - 1}};
        RegistryKey* holder = FindKey(tree, parent);
        if (!holder || !holder->RemoveSubkey(path.names.back())) return ERROR_FILE_NOT_FOUND;
        *changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, DWORD* valueNameChars, DWORD*, DWORD* type, BYTE* data,
                   DWORD* dataSize) {
    return RegistryStore::Instance().Read([&](RegistryTree& tree) -> LONG {
        RegistryKey* found = nullptr;
        if (LONG status = KeyOf(RegistryStore::Instance(), tree, key, &found); status != ERROR_SUCCESS) return status;
        // The index is a position in the list as it stands at this call; callers count up from 0
        // until ERROR_NO_MORE_ITEMS.
        if (index >= found->Values().size()) return ERROR_NO_MORE_ITEMS;
        const RegistryValue& value = found->Values()[index];
        // The name goes first, so when the data then fails with ERROR_MORE_DATA the name count
        // already holds the name's length. Set it back to the buffer size before trying again.
        if (LONG status = CopyName(value.name, valueName, valueNameChars); status != ERROR_SUCCESS) return status;
        return CopyValueData(value, type, data, dataSize);
    });
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD*, LPWSTR keyClass, DWORD* classChars,
                   FILETIME* lastWriteTime) {
    return RegistryStore::Instance().Read([&](RegistryTree& tree) -> LONG {
        RegistryKey* found = nullptr;
        if (LONG status = KeyOf(RegistryStore::Instance(), tree, key, &found); status != ERROR_SUCCESS) return status;
        if (index >= found->Subkeys().size()) return ERROR_NO_MORE_ITEMS;
        if (LONG status = CopyName(found->Subkeys()[index]->name, name, nameChars); status != ERROR_SUCCESS) return status;
        // No class or write time is taken from the key: the class is reported as empty and the
        // time as zero.
        if (keyClass && classChars && *classChars > 0) keyClass[0] = u'\0';
        if (classChars) *classChars = 0;
        if (lastWriteTime) *lastWriteTime = FILETIME{};
        return ERROR_SUCCESS;
    });
}
