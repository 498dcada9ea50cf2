// Opening a commentary group part by part, and finding its entries.
#include "study/modules/CommentaryManager.h"

#include <new>

#include "PAL/system/MemBlock.h"

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/modules/CommentaryModule.h"
#include "content/sources/InstalledModule.h"
#include "content/sources/ModuleOpenStatus.h"
#include "content/sources/SourceHost.h"

u16 CommentaryEntryOfKey(const CEntryIndexSection& index, u16 level, u16 key)
{
    switch (level) {
    case kCommentaryBook:
        return index.FirstRangeEntry(key);
    case kCommentaryChapter:
        return index.SecondRangeEntry(key);
    case kCommentaryVerse:
        return index.ThirdRangeEntry(key);
    default:
        return CEntryIndexSection::kNoEntry;
    }
}

bool CommentaryManager::Open(u32 groupId)
{
    Close(false);
    if (!BeginOpen(groupId))
        return true;
    const BookInfoTables* catalogue = g_pSourceHost->GetCatalogue();
    const BookInfo* head = catalogue ? catalogue->FindCommentaryGroup(groupId) : nullptr;
    const BookInfo* end = catalogue ? catalogue->CommentaryInfos() + catalogue->CommentaryInfoCount() : nullptr;
    // A head followed by another head is a group without parts, as unknown as no head.
    if (!head || head[1].minVersion == 0) {
        m_status = kModuleNotInCatalogue;
        return FinishOpen(false);
    }
    for (const BookInfo* part = head + 1; part < end && part->minVersion != 0; ++part) {
        DatabaseListEntry entry{};
        u16 status = FindPart(kCommentaryCreator, part->type, part->minVersion, part->maxVersion, &entry);
        if (status == kModuleOpenOk) {
            // The part keeps its own module for the presence tests, so that they never wait
            // on the cache; its text is read through the cache.
            auto* module = new (std::nothrow) CCommentaryModule;
            if (!module || !module->Open(&entry.identity, 0, 0) || !m_parts.Append(module)) {
                delete module;
                status = kModuleOpenFailed;
            } else if (!m_entries.Append(entry)) {
                m_parts.Remove(m_parts.Count() - 1);
                delete module;
                status = kModuleOpenFailed;
            } else {
                // The presence tests need only the index it loaded.
                module->CloseDatabase();
            }
        }
        RecordPart(part->type, status);
    }
    return FinishOpen(IsOpen());
}

void CommentaryManager::ReleaseText()
{
    ReleaseToCache(m_textModule);
    m_textModule = nullptr;
}

void CommentaryManager::Close(bool clearStatus)
{
    ReleaseText();
    for (u32 i = m_parts.Count(); i-- > 0;)
        delete m_parts[i];
    m_parts.Resize(0);
    m_entries.Resize(0);
    m_selection = 0;
    if (clearStatus)
        ForgetStatus();
}

int CommentaryManager::PartWithEntry(u16 level, u16 key, u16* entry) const
{
    for (u32 i = 0; i < m_parts.Count(); ++i) {
        const u16 found = CommentaryEntryOfKey(m_parts[i]->Entries(), level, key);
        if (found != CEntryIndexSection::kNoEntry) {
            if (entry)
                *entry = found;
            return static_cast<int>(i);
        }
    }
    return -1;
}

CCommentaryModule* CommentaryManager::FindEntry(u16 level, u16 key, u16* entry)
{
    const int part = PartWithEntry(level, key, entry);
    if (part < 0)
        return nullptr;
    OpenPartText(static_cast<u32>(part));
    return m_textModule;
}

void CommentaryManager::OpenPartText(u32 part)
{
    ReleaseText();
    if (part < m_entries.Count())
        m_textModule = OpenFromCacheAs<CCommentaryModule>(&m_entries[part]);
}

u16 CommentaryManager::CountEntries(u16 level, u16 key) const
{
    if (!m_textModule)
        return 0;
    const CCommentaryEntryIndex& index = m_textModule->Entries();
    const u16 entry = CommentaryEntryOfKey(index, level, key);
    if (entry == CEntryIndexSection::kNoEntry)
        return 0;
    // The index bounds the chain, so that a damaged one that cycles still ends.
    u16* articles = index.ArticlesOfEntry(entry);
    const u16 count = articles ? static_cast<u16>(MemBlockSize(articles) / 2) : 0;
    MemBlockFree(articles);
    return count;
}
