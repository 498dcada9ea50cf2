// Opening the selected Strong's lexicon through the open-database cache, and learning its
// style variant once for the database list.
#include "study/modules/StrongsLexiconManager.h"

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseList.h"
#include "content/formatters/StrongsArticleHooks.h"
#include "content/modules/StrongsLexiconModule.h"
#include "content/sources/InstalledModule.h"
#include "content/sources/ModuleOpenStatus.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/sources/SourceHost.h"
#include "study/modules/StrongsFormatter.h"

CStrongsLexiconModule& StrongsLexiconManager::EmptyModule()
{
    static CStrongsLexiconModule empty;
    return empty;
}

StrongsLexiconManager::StrongsLexiconManager() : m_module(&EmptyModule())
{
    // The dictionaries' Strong's articles are formatted by this code whether or not a
    // lexicon is open; the hooks are plain functions, valid for the program's life.
    static const StrongsArticleHooks kHooks{ExpandKind4Tag, Kind4StyleForLetter};
    g_pStrongsArticleHooks = &kHooks;
}

bool StrongsLexiconManager::IsOpen() const { return m_module != &EmptyModule(); }

bool StrongsLexiconManager::Open(u32 type)
{
    Close(false);
    if (!BeginOpen(type))
        return true;
    const BookInfoTables* catalogue = g_pSourceHost->GetCatalogue();
    const DictionaryBookInfo* info = catalogue ? catalogue->FindLexiconInfo(type) : nullptr;
    DatabaseListEntry entry{};
    u16 index = 0;
    OpenDatabaseCache* cache = g_pSourceHost->GetOpenDatabases();
    if (!info)
        m_status = kModuleNotInCatalogue;
    else
        m_status = FindPart(kLexiconCreator, type, info->minVersion, info->maxVersion, &entry, &index);
    if (m_status == kModuleOpenOk) {
        CContentModule* module = cache ? cache->OpenKeyed(&entry, info->secondType, 0) : nullptr;
        auto* lexicon = dynamic_cast<CStrongsLexiconModule*>(module);
        if (!lexicon) {
            if (module)
                cache->Release(module);
            m_status = kModuleOpenFailed;
        } else {
            m_module = lexicon;
        }
    }
    if (m_status != kModuleOpenOk) {
        Close(false);
        return false;
    }
    if (entry.styleVariant == 0) {
        const u16 variant = m_module->StyleSheets().FirstSheetVariant();
        DatabaseList* list = g_pSourceHost->GetDatabaseList();
        if (variant != entry.styleVariant && list) {
            // Later starts know the variant without reading the module's sheets.
            entry.styleVariant = variant;
            list->Write(index, &entry);
        }
    }
    m_styleVariant = entry.styleVariant != 0 ? entry.styleVariant : 1;
    return true;
}

void StrongsLexiconManager::Close(bool clearStatus)
{
    if (IsOpen())
        ReleaseToCache(m_module);
    m_module = &EmptyModule();
    m_styleVariant = 1;
    m_selection = 0;
    if (clearStatus)
        ForgetStatus();
}
