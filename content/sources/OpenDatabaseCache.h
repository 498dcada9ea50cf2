// The open-database cache: every content module opened once, shared by reference count, its
// fonts and style sheets offered to the whole program while it is open.
#pragma once

#include <cstdint>

#include "PAL/system/GrowArray.h"
#include "content/sources/ModuleKinds.h"

class CContentModule;
struct DatabaseListEntry;

struct CacheEntry {
    std::uint32_t key;  // the module's type code, or the part key of a dictionary part
    std::int32_t referenceCount;
    CContentModule* module;  // owned
    // The module whose database object a part module reads; the entry holds one reference
    // on it so that it stays open as long as the part does. Null for a module of its own.
    CContentModule* shared;
};
static_assert(sizeof(CacheEntry) == 8 + 2 * sizeof(void*));

class OpenDatabaseCache {
public:
    OpenDatabaseCache();
    // For tests that stand in kinds of their own.
    explicit OpenDatabaseCache(const ModuleKindOps* kinds);
    // Modules still held are not closed: the application releases every one before.
    ~OpenDatabaseCache() = default;
    OpenDatabaseCache(const OpenDatabaseCache&) = delete;
    OpenDatabaseCache& operator=(const OpenDatabaseCache&) = delete;

    // The module of the entry's creator and type with one more reference, opened on first
    // request; null for an unknown creator, a stored path outside the database folders, or a
    // module that fails to open.
    CContentModule* Open(const DatabaseListEntry* entry);
    // Strong's lexicons (keyed by type) and dictionary parts (keyed by part key, made over an
    // open module keyed sharedKey when there is one).
    CContentModule* OpenKeyed(const DatabaseListEntry* entry, std::uint32_t key, std::uint32_t sharedKey);
    // Gives one reference back; the last one closes and destroys the module. A module the
    // cache does not hold is left alone.
    void Release(CContentModule* module);
    bool IsOpen(std::uint32_t creator, std::uint32_t type) const;

    // The list of a kind, in the order its modules were opened.
    const GrowArray<CacheEntry>& List(ModuleKindList kind) const { return m_lists[kind]; }
    // The reference count of a held module, 0 for any other.
    std::int32_t ReferenceCount(const CContentModule* module) const;

private:
    // The list a creator's entry belongs in; kModuleKindCount for none.
    ModuleKindList ListFor(std::uint32_t creator, std::uint32_t type) const;
    CacheEntry* Find(ModuleKindList kind, std::uint32_t key);
    // Registers the new module's fonts and styles and appends it with one reference.
    CContentModule* Enter(ModuleKindList kind, std::uint32_t key, CContentModule* module, CContentModule* shared);
    bool ReleaseFrom(ModuleKindList kind, CContentModule* module);

    const ModuleKindOps* m_kinds;
    GrowArray<CacheEntry> m_lists[kModuleKindCount];  // grow-by 10 each
};
