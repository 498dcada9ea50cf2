// The registry of resource tables and the platform's resource calls over it.
#include "host/res/Resources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace host::res {
namespace {

// Handles of found resources are ids in a range of their own, kept apart from the ids of
// other kernel objects.
constexpr std::uint32_t kHandleBase = 0x52530000u;
// Caps the slots of `found`, so ids run from 0x52530001 to 0x5253FFFF and never leave the range.
constexpr std::uint32_t kHandleLimit = 0x0000FFFFu;
constexpr WORD kStringsPerBlock = 16;
constexpr WORD kStringTableType = 6;

// Both vectors hold addresses, not copies, so a table and its entries must stay in place while
// registered. A null in `found` marks a handle whose table was removed.
struct Registry {
    std::vector<const ResourceTable*> tables;  // the last registered is searched first
    std::vector<const ResourceEntry*> found;   // handle id - kHandleBase - 1 indexes this
    std::uint32_t generation = 0;              // one more at every change of the tables
};

Registry& TheRegistry()
{
    // Created at first use, because ResourceRegistration objects call in before main, when a
    // namespace-scope registry in this file might not be constructed yet.
    static Registry registry;
    return registry;
}

// Resource type and name strings are ASCII; the platform upper-cases them when it looks
// them up.
char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool SameString(const char16_t* a, const char16_t* b)
{
    for (; *a && *b; ++a, ++b) {
        if (UpperAscii(*a) != UpperAscii(*b))
            return false;
    }
    // The loop stops at the first 0 in either string, so this holds only when both end together:
    // "AB" does not match "ABC".
    return *a == *b;
}

bool Matches(const ResourceName& stored, LPCWSTR wanted)
{
    // Ids match only ids and strings only strings. A pointer value that fits in a WORD is taken as
    // an id and never read as text.
    if (IS_INTRESOURCE(wanted))
        return !stored.name && stored.id == static_cast<WORD>(reinterpret_cast<std::uintptr_t>(wanted));
    return stored.name && SameString(stored.name, wanted);
}

const ResourceEntry* Find(LPCWSTR name, LPCWSTR type)
{
    // The first match wins: the newest table, and within a table the earliest entry.
    const Registry& registry = TheRegistry();
    for (auto table = registry.tables.rbegin(); table != registry.tables.rend(); ++table) {
        for (std::size_t i = 0; i < (*table)->count; ++i) {
            const ResourceEntry& entry = (*table)->entries[i];
            if (Matches(entry.type, type) && Matches(entry.name, name))
                return &entry;
        }
    }
    return nullptr;
}

HRSRC HandleOf(const ResourceEntry* entry)
{
    std::vector<const ResourceEntry*>& found = TheRegistry().found;
    // Searching by address gives an entry the same handle each time it is found. Cleared slots are
    // not reused, so an old handle cannot come to mean another resource.
    auto known = std::find(found.begin(), found.end(), entry);
    if (known == found.end()) {
        if (found.size() >= kHandleLimit)
            return HRSRC();
        known = found.insert(found.end(), entry);
    }
    return HRSRC(kHandleBase + 1 + static_cast<std::uint32_t>(known - found.begin()));
}

const ResourceEntry* EntryOf(HANDLE handle)
{
    const std::vector<const ResourceEntry*>& found = TheRegistry().found;
    std::uint32_t id = handle.id();
    // Ids start one above the base, so 0x52530003 is index 2. Ids outside the range give null, as
    // does a cleared slot.
    if (id <= kHandleBase || id - kHandleBase > found.size())
        return nullptr;
    return found[id - kHandleBase - 1];
}

bool IsProgramModule(HMODULE module)
{
    // The program entry passes instance 1 to WinMain.
    return !module || module == HMODULE(1u);
}

bool HoldsTable(const ResourceTable& table, const ResourceEntry* entry)
{
    // Compares addresses only and does not read the entry.
    return entry >= table.entries && entry < table.entries + table.count;
}

}  // namespace

std::uint32_t ResourceTablesGeneration() { return TheRegistry().generation; }

void RegisterResources(const ResourceTable& table)
{
    Registry& registry = TheRegistry();
    registry.tables.push_back(&table);
    ++registry.generation;
}

void UnregisterResources(const ResourceTable& table)
{
    Registry& registry = TheRegistry();
    // Removal goes by the table's address, so the caller must pass the same object it registered,
    // with its entries and count unchanged.
    std::erase(registry.tables, &table);
    ++registry.generation;
    // The slot stays so that later handles keep their ids; it just stops answering.
    for (const ResourceEntry*& entry : registry.found) {
        if (entry && HoldsTable(table, entry))
            entry = nullptr;
    }
}

std::size_t ResourceDataSize(const void* data)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (const ResourceTable* table : TheRegistry().tables) {
        for (std::size_t i = 0; i < table->count; ++i) {
            const ResourceEntry& entry = table->entries[i];
            // A pointer 20 bytes into a resource of 100 bytes gives 80. An empty resource contains
            // no address and is passed over.
            if (entry.data && bytes >= entry.data && bytes < entry.data + entry.size)
                return static_cast<std::size_t>(entry.data + entry.size - bytes);
        }
    }
    return std::numeric_limits<std::size_t>::max();
}

}  // namespace host::res

using host::res::EntryOf;

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    // A null name or type is refused here, since Matches would take it for the id 0.
    if (!host::res::IsProgramModule(module) || !name || !type)
        return HRSRC();
    const host::res::ResourceEntry* entry = host::res::Find(name, type);
    return entry ? host::res::HandleOf(entry) : HRSRC();
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    // Resources live in the program's constant data: the loaded resource is the found one.
    return EntryOf(resource) ? HGLOBAL(resource) : HGLOBAL();
}

LPVOID LockResource(HGLOBAL resource)
{
    const host::res::ResourceEntry* entry = EntryOf(resource);
    // This is the table's own data, not a copy. The const is dropped only to suit the platform's
    // signature.
    return entry ? const_cast<unsigned char*>(entry->data) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    // 0 means either an empty resource or a handle that no longer answers.
    const host::res::ResourceEntry* entry = EntryOf(resource);
    return entry ? entry->size : 0;
}

BOOL FreeResource(HGLOBAL)
{
    return FALSE;  // nothing to free; the platform answers FALSE for a resource as well
}

BOOL EnumResourceNamesW(HMODULE module, LPCWSTR type, ENUMRESNAMEPROCW proc, LONG_PTR param)
{
    if (!host::res::IsProgramModule(module) || !type || !proc)
        return FALSE;
    // The walk holds iterators into the registry's list, so `proc` must not register or remove
    // tables.
    const host::res::Registry& registry = host::res::TheRegistry();
    std::vector<const host::res::ResourceEntry*> seen;
    for (auto table = registry.tables.rbegin(); table != registry.tables.rend(); ++table) {
        for (std::size_t i = 0; i < (*table)->count; ++i) {
            const host::res::ResourceEntry& entry = (*table)->entries[i];
            if (!host::res::Matches(entry.type, type))
                continue;
            // A name that a later table stands in for is the same resource: named once.
            bool again = std::any_of(seen.begin(), seen.end(), [&](const host::res::ResourceEntry* s) {
                // Matches wants its second argument in the caller's form, so a stored id is
                // wrapped again before comparing.
                return s->name.name ? host::res::Matches(entry.name, s->name.name)
                                    : host::res::Matches(entry.name, MAKEINTRESOURCEW(s->name.id));
            });
            if (again)
                continue;
            seen.push_back(&entry);
            LPWSTR name = entry.name.name ? const_cast<LPWSTR>(entry.name.name) : const_cast<LPWSTR>(MAKEINTRESOURCEW(entry.name.id));
            if (!proc(module, type, name, param))
                return FALSE;
        }
    }
    return seen.empty() ? FALSE : TRUE;
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax)
{
    if (!buffer || bufferMax < 0 || id > 0xFFFF || !host::res::IsProgramModule(instance))
        return 0;
    // Blocks are numbered from 1: string 35 is in block 35 / 16 + 1 = 3, at index 35 % 16 = 3.
    // Only the newest table's block is consulted, so strings it lacks are not sought in older
    // tables.
    auto blockId = static_cast<WORD>(id / host::res::kStringsPerBlock + 1);
    const host::res::ResourceEntry* block =
        host::res::Find(MAKEINTRESOURCEW(blockId), MAKEINTRESOURCEW(host::res::kStringTableType));
    if (!block || !block->data)
        return 0;
    // A block holds 16 length-prefixed strings; walk to ours, checking every step.
    std::size_t offset = 0;
    WORD length = 0;
    for (UINT index = 0;; ++index) {
        // `offset` never exceeds the block's size, so the difference cannot wrap.
        if (block->size - offset < 2)
            return 0;
        std::memcpy(&length, block->data + offset, 2);
        offset += 2;
        // Lengths count UTF-16 units, so the bytes left are halved. This check precedes the index
        // test, so the wanted string is also known to fit.
        if (length > (block->size - offset) / 2)
            return 0;
        if (index == id % host::res::kStringsPerBlock)
            break;
        offset += static_cast<std::size_t>(length) * 2;
    }
    // An empty slot counts as no such string, and the buffer is left untouched.
    if (length == 0)
        return 0;
    const auto* text = reinterpret_cast<const char16_t*>(block->data + offset);
    // Here `buffer` is really the address of a pointer and needs room for one. The length returned
    // is the only way to tell where the text ends.
    if (bufferMax == 0) {
        LPCWSTR stored = text;
        std::memcpy(buffer, &stored, sizeof stored);
        return length;
    }
    // With bufferMax 5 and a string of 9, 4 units are copied and the 0 goes to buffer[4]. With
    // bufferMax 1 only the 0 is written.
    int copied = std::min<int>(length, bufferMax - 1);
    std::memcpy(buffer, text, static_cast<std::size_t>(copied) * 2);
    buffer[copied] = 0;
    return copied;
}

namespace host::res {

std::vector<WORD> ResourceIdsOfType(WORD type)
{
    std::vector<WORD> ids;
    for (const ResourceTable* table : TheRegistry().tables)
        for (std::size_t i = 0; i < table->count; ++i) {
            const ResourceEntry& entry = table->entries[i];
            // Resources with a string name have no id to report and are left out.
            if (!entry.type.name && entry.type.id == type && !entry.name.name)
                ids.push_back(entry.name.id);
        }
    // std::unique drops only neighbouring duplicates, so the ids are sorted first. An id held by
    // several tables then appears once.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace host::res
