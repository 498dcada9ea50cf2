// Opening the selected dictionaries as parts of their databases, and titling their entries.
#include "study/modules/DictionaryManager.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/modules/DictionaryModule.h"
#include "content/sources/InstalledModule.h"
#include "content/sources/ModuleOpenStatus.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/sources/SourceHost.h"

namespace {

// The second type of the first other descriptor of the same database: the two halves of a
// bilingual dictionary share one database, and the second opens over the first.
u32 CompanionKey(const DictionaryBookInfo* table, u16 count, u16 self)
{
    // With rows (T, 1) and (T, 2), row 0 gets 2 and row 1 gets 1; a row without such a partner
    // gets 0.
    for (u16 i = 0; i < count; ++i)
        if (i != self && table[i].type == table[self].type && table[i].secondType != table[self].secondType)
            return table[i].secondType;
    return 0;
}

}  // namespace

bool DictionaryManager::Open(u32 mask)
{
    // The former modules go back before anything new is opened; false keeps the recorded status,
    // which Close(true) would forget.
    Close(false);
    if (!BeginOpen(mask))
        return true;
    const BookInfoTables* catalogue = g_pSourceHost->GetCatalogue();
    OpenDatabaseCache* cache = g_pSourceHost->GetOpenDatabases();
    // Without a catalogue the table is null and the count 0, so no row is offered for opening.
    const DictionaryBookInfo* table = catalogue ? catalogue->DictionaryInfos() : nullptr;
    const u16 count = table ? catalogue->DictionaryInfoCount() : 0;
    const auto secondType = [](const DictionaryBookInfo& row) { return row.secondType; };
    OpenMaskedRows(kDictionaryCreator, table, count, mask, secondType, [&](u16 i, const DatabaseListEntry& entry) {
        CContentModule* module =
            cache ? cache->OpenKeyed(&entry, table[i].secondType, CompanionKey(table, count, i)) : nullptr;
        // A module counts as open once it is a dictionary and the list has taken it. If either
        // fails, the reference goes back to the cache, since Close releases just what is in
        // m_modules.
        auto* dictionary = dynamic_cast<CDictionaryModule*>(module);
        if (dictionary && m_modules.Append(dictionary))
            return u16(kModuleOpenOk);
        ReleaseToCache(module);
        return u16(kModuleOpenFailed);
    });
    // IsOpen is asked after the rows were tried, so one opened dictionary is enough even when
    // others failed.
    return FinishOpen(IsOpen());
}

void DictionaryManager::Close(bool clearStatus)
{
    ReleaseModules(m_modules);
    m_selection = 0;
    if (clearStatus)
        ForgetStatus();
}

u16 DictionaryManager::IndexOfDatabase(u32 databaseId) const
{
    // The bound keeps a real index from equalling 0xFFFF, the result for no match.
    for (u32 i = 0; i < m_modules.Count() && i < 0xFFFF; ++i)
        if (m_modules[i]->GetTypeCode() == databaseId)
            return static_cast<u16>(i);
    return 0xFFFF;
}

char* GetDictionaryEntryTitle(CDictionaryModule* dictionary, u32 entryKey, u16* letter)
{
    // Cleared first, so that the early returns below also leave a defined value.
    if (letter)
        *letter = 0;
    if (!dictionary)
        return nullptr;
    const TextAddress address = dictionary->LocateEntry(entryKey);
    char* text = IsNoAddress(address) ? nullptr : dictionary->Text().Decompress(address);
    if (!text)
        return nullptr;
    const BookInfoTables* catalogue = g_pSourceHost ? g_pSourceHost->GetCatalogue() : nullptr;
    const DictionaryBookInfo* info = catalogue ? catalogue->FindDictionaryInfo(dictionary->GetTypeCode()) : nullptr;
    // Despite its name, this field gives the number of leading characters to strip from the
    // headword.
    const u32 prefix = info ? info->unused : 0;
    // The search for the end is bounded by the block size, so a text without a NUL is not read
    // past its block.
    const u32 length = static_cast<u32>(strnlen(text, MemBlockSize(text)));
    // With no prefix the decompressed block itself is the result; otherwise a copy is returned and
    // the block freed. Either way the caller owns what it gets.
    if (prefix == 0)
        return text;
    // A prefix as long as the text leaves an empty headword rather than a read past it.
    if (letter && length > 0)
        *letter = static_cast<u16>(static_cast<u8>(text[0]) - 'a');
    // For "b:bread" with prefix 2, length is 7 and start 2: the title takes 6 bytes with its NUL,
    // and *letter is 1.
    const u32 start = prefix < length ? prefix : length;
    char* title = static_cast<char*>(MemBlockNew(length - start + 1));
    if (title) {
        std::memcpy(title, text + start, length - start);
        title[length - start] = 0;
    }
    MemBlockFree(text);
    return title;
}
