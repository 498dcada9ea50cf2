// Opening a concordance: catalogue record, installed entry, version range, the cache.
#include "content/references/BookTableView.h"
#include "study/concordance/ConcordanceManager.h"

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/modules/ConcordanceModule.h"
#include "content/sources/InstalledModule.h"
#include "content/sources/SourceHost.h"

// One object for all managers, built on first use. It stands in for null, so openness is judged by
// its address and it must never be handed to the cache.
CConcordanceModule& ConcordanceManager::EmptyModule()
{
    static CConcordanceModule empty;
    return empty;
}

ConcordanceManager::ConcordanceManager() : m_module(&EmptyModule()) {}

bool ConcordanceManager::IsOpen() const { return m_module != &EmptyModule(); }

// Closes the old module first, so a failed opening leaves none open.
bool ConcordanceManager::Open(u32 type)
{
    m_status = kModuleOpenOk;
    Close(false);
    // Set after Close, which zeroes it. It is kept even when the next test opens nothing, so a
    // selection can be set while IsOpen is false.
    m_type = type;
    if (type == 0 || !g_pSourceHost || g_pSourceHost->GetProductMode() != kProductConcordance)
        return true;
    const BookInfoTables* catalogue = g_pSourceHost->GetCatalogue();
    const BookInfo* info = catalogue ? catalogue->FindConcordanceInfo(type) : nullptr;
    CConcordanceModule* module = nullptr;
    m_status = OpenCataloguedModule(kConcordanceCreator, type, info, &module);
    if (m_status == kModuleOpenOk) {
        m_module = module;
        return true;
    }
    // Drops the type but passes false, so the reason for the failure stays in the status.
    Close(false);
    return false;
}

// Opens before it closes, so a failure leaves the current module in place. After success the type
// is 0, since Close resets it.
bool ConcordanceManager::OpenModule(const DatabaseListEntry* entry)
{
    CConcordanceModule* module = OpenFromCacheAs<CConcordanceModule>(entry);
    if (!module)
        return false;
    Close(false);
    m_module = module;
    return true;
}

void ConcordanceManager::Close(bool clearStatus)
{
    if (IsOpen()) {
        ReleaseToCache(m_module);
        m_module = &EmptyModule();
    }
    m_type = 0;
    if (clearStatus)
        m_status = kModuleOpenOk;
}

u16 ConcordanceManager::KeyType() const
{
    const u16 keyType = m_module->Words().KeyType();
    return keyType ? keyType : kKeyTypeEnglish;
}

::BookTable ConcordanceManager::BookTable() const
{
    const BookTableHeader* header = IsOpen() ? m_module->Books().Header() : nullptr;
    return ::BookTable(header ? header->bookTable : nullptr);
}
