// Opening, sharing and releasing content modules by kind, with their fonts and style sheets
// entered in the drawing services while they are open.
#include "content/sources/OpenDatabaseCache.h"

#include <cstring>

#include "PAL/drawing/UiServices.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseFolderPath.h"
#include "content/databases/DatabaseListEntry.h"
#include "content/modules/ContentModule.h"
#include "content/sources/SourceHost.h"
#include "content/styles/StyleSheetManager.h"

namespace {

// Keeps open modules in one list per kind and counts the references to them. Open and OpenKeyed
// choose a list, then either raise the count of a held module or run the kind's opener and pass
// the result to Enter, which registers its styles and stores it. Release finds the list from the
// module's database identity, and ReleaseFrom takes the module apart when its count reaches 0. A
// part made over another module's database also holds a reference on that module.
CUiServices* UiServices() { return g_pSourceHost ? g_pSourceHost->GetUiServices() : nullptr; }

// A stored path names a file only inside the database folders; an empty one opens by type
// and creator.
bool IsOpenablePath(const DatabaseIdentity& identity)
{
    const std::size_t length = strnlen(identity.path, sizeof identity.path);
    // A length equal to the array size means there is no terminator, so the path is refused before
    // IsInDatabaseFolder reads it as a string.
    if (length == sizeof identity.path)
        return false;
    return length == 0 || IsInDatabaseFolder(identity.path);
}

// A type is a companion when a record in either Bible table names it or it has a cross-reference
// record of its own. Without a catalogue nothing is, and ListFor falls back to the text list.
bool IsCompanionType(const BookInfoTables* catalogue, std::uint32_t type)
{
    if (!catalogue)
        return false;
    for (std::uint16_t i = 0; i < catalogue->BibleInfoCount1(); ++i)
        if (catalogue->BibleInfos1()[i].companionType == type)
            return true;
    if (catalogue->FindCrossRefInfo(type))
        return true;
    for (std::uint16_t i = 0; i < catalogue->BibleInfoCount3(); ++i)
        if (catalogue->BibleInfos3()[i].companionType == type)
            return true;
    return false;
}

void RegisterStyles(CContentModule* module)
{
    CUiServices* ui = UiServices();
    if (!ui)
        return;
    if (CFontFactory* fonts = module->GetFontTable())
        ui->FontManager().AddFactory(fonts);
    if (CStyleProvider* styles = module->GetStyleProvider(); styles && ui->StyleSheets())
        ui->StyleSheets()->AddProvider(styles);
}

// Asks the module again for the factory and provider to remove, so it has to run before the module
// is closed and destroyed.
void UnregisterStyles(CContentModule* module)
{
    CUiServices* ui = UiServices();
    if (!ui)
        return;
    if (CFontFactory* fonts = module->GetFontTable())
        ui->FontManager().RemoveFactory(fonts);
    if (CStyleProvider* styles = module->GetStyleProvider(); styles && ui->StyleSheets())
        ui->StyleSheets()->RemoveProvider(styles);
}

}  // namespace

OpenDatabaseCache::OpenDatabaseCache() : OpenDatabaseCache(ProgramModuleKinds()) {}

OpenDatabaseCache::OpenDatabaseCache(const ModuleKindOps* kinds) : m_kinds(kinds) {}

ModuleKindList OpenDatabaseCache::ListFor(std::uint32_t creator, std::uint32_t type) const
{
    if (creator == m_kinds[kTextList].creator) {
        // Bible texts and their companions share a creator, so only the catalogue can tell which
        // list a type belongs in.
        const BookInfoTables* catalogue = g_pSourceHost ? g_pSourceHost->GetCatalogue() : nullptr;
        return IsCompanionType(catalogue, type) ? kCompanionList : kTextList;
    }
    for (std::uint32_t kind = kCommentaryList; kind < kModuleKindCount; ++kind)
        if (m_kinds[kind].creator == creator)
            return static_cast<ModuleKindList>(kind);
    // One past the last list: callers must test for it before indexing m_lists or m_kinds.
    return kModuleKindCount;
}

CacheEntry* OpenDatabaseCache::Find(ModuleKindList kind, std::uint32_t key)
{
    // The result points into the list, so use it before anything is appended or removed.
    for (CacheEntry& entry : m_lists[kind])
        if (entry.key == key)
            return &entry;
    return nullptr;
}

CContentModule* OpenDatabaseCache::Enter(ModuleKindList kind, std::uint32_t key, CContentModule* module,
                                         CContentModule* shared)
{
    RegisterStyles(module);
    if (!m_lists[kind].Append(CacheEntry{key, 1, module, shared})) {
        // Undoes the registration while the module is still open, then closes it, since destroy
        // does not close.
        UnregisterStyles(module);
        module->Close();
        m_kinds[kind].destroy(module);
        return nullptr;
    }
    // Example: a base opened once has count 1, and a part over it makes that 2. If the base's user
    // releases first, it drops to 1 and stays open until the part goes.
    if (shared) {
        for (CacheEntry& entry : m_lists[kind])
            if (entry.module == shared)
                ++entry.referenceCount;
    }
    return module;
}

CContentModule* OpenDatabaseCache::Open(const DatabaseListEntry* entry)
{
    if (!entry || !IsOpenablePath(entry->identity))
        return nullptr;
    const ModuleKindList kind = ListFor(entry->identity.creator, entry->identity.type);
    if (kind == kModuleKindCount)
        return nullptr;
    // Only the type is compared; the entry's version and path play no role once a module is held.
    if (CacheEntry* held = Find(kind, entry->identity.type)) {
        ++held->referenceCount;
        return held->module;
    }
    CContentModule* module = nullptr;
    if (!m_kinds[kind].open || m_kinds[kind].open(entry, &module) != 0)
        return nullptr;
    return Enter(kind, entry->identity.type, module, nullptr);
}

CContentModule* OpenDatabaseCache::OpenKeyed(const DatabaseListEntry* entry, std::uint32_t key,
                                             std::uint32_t sharedKey)
{
    if (!entry || !IsOpenablePath(entry->identity))
        return nullptr;
    const std::uint32_t creator = entry->identity.creator;
    ModuleKindList kind;
    std::uint32_t listKey;
    if (creator == m_kinds[kLexiconList].creator) {
        kind = kLexiconList;
        // Keyed by type, so the part key matters only for the first opening; later requests share
        // that module whatever key they pass.
        listKey = entry->identity.type;
    } else if (creator == m_kinds[kDictionaryList].creator) {
        kind = kDictionaryList;
        listKey = key;
    } else {
        return nullptr;
    }
    if (CacheEntry* held = Find(kind, listKey)) {
        ++held->referenceCount;
        return held->module;
    }
    const ModuleKindOps& ops = m_kinds[kind];
    CContentModule* module = nullptr;
    CContentModule* shared = nullptr;
    // A sharedKey of 0, or one that no held entry has, leaves shared null, and the part is opened
    // from the list entry instead.
    if (kind == kDictionaryList && sharedKey != 0) {
        if (CacheEntry* base = Find(kind, sharedKey))
            shared = base->module;
    }
    // The 1 stands for a missing opener; just zero or nonzero matters here.
    const std::uint16_t status = shared ? (ops.openOnShared ? ops.openOnShared(shared, key, &module) : 1)
                                        : (ops.openPart ? ops.openPart(entry, key, &module) : 1);
    if (status != 0)
        return nullptr;
    return Enter(kind, listKey, module, shared);
}

bool OpenDatabaseCache::ReleaseFrom(ModuleKindList kind, CContentModule* module)
{
    GrowArray<CacheEntry>& list = m_lists[kind];
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
        if (list[i].module != module)
            continue;
        // Opened twice, the count is 2: the first release leaves 1 and returns here, the second
        // reaches 0 and goes on to close.
        if (--list[i].referenceCount > 0)
            return true;
        // Copied before Remove drops the entry. The base is released last, when the part no longer
        // reads its database and this list, which may be the same one, is no longer being walked.
        CContentModule* shared = list[i].shared;
        UnregisterStyles(module);
        module->Close();
        m_kinds[kind].destroy(module);
        list.Remove(i);
        // The part is gone: its hold on the module whose database it read goes with it.
        if (shared)
            Release(shared);
        return true;
    }
    return false;
}

void OpenDatabaseCache::Release(CContentModule* module)
{
    // The list is found through the database's identity, so a module without a database cannot be
    // placed.
    if (!module || !module->Database())
        return;
    const DatabaseIdentity& identity = module->Database()->Identity();
    if (identity.creator == m_kinds[kTextList].creator) {
        // Tries both reader lists by pointer instead of asking ListFor, so a release does not
        // depend on what the catalogue says now.
        if (!ReleaseFrom(kCompanionList, module))
            ReleaseFrom(kTextList, module);
        return;
    }
    const ModuleKindList kind = ListFor(identity.creator, identity.type);
    if (kind != kModuleKindCount)
        ReleaseFrom(kind, module);
}

bool OpenDatabaseCache::IsOpen(std::uint32_t creator, std::uint32_t type) const
{
    auto holds = [&](ModuleKindList kind) {
        // Compares list keys, so a dictionary part opened by OpenKeyed answers to its part key,
        // not its type code.
        for (const CacheEntry& entry : m_lists[kind])
            if (entry.key == type)
                return true;
        return false;
    };
    if (creator == m_kinds[kTextList].creator)
        return holds(kCompanionList) || holds(kTextList);
    const ModuleKindList kind = ListFor(creator, type);
    return kind != kModuleKindCount && holds(kind);
}

std::int32_t OpenDatabaseCache::ReferenceCount(const CContentModule* module) const
{
    for (const GrowArray<CacheEntry>& list : m_lists)
        for (const CacheEntry& entry : list)
            if (entry.module == module)
                return entry.referenceCount;
    return 0;
}
