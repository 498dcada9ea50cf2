// Opening the reader's cross-reference database by type code.
#include "content/sources/CrossReferenceSource.h"

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/sources/InstalledModule.h"
#include "content/sources/SourceHost.h"

// Binds one cross-reference module at a time for the reader mode. Open drops the previous module,
// looks the type up in the catalogue and takes a reference through OpenCataloguedModule; Close
// gives it back to the cache. A single static empty module stands in otherwise, and its address is
// what marks the source as closed.
CCrossReferenceModule& CrossReferenceSource::EmptyModule()
{
    static CCrossReferenceModule empty;
    return empty;
}

CrossReferenceSource::CrossReferenceSource() : m_module(&EmptyModule()) {}

bool CrossReferenceSource::IsModuleOpen() const { return m_module != &EmptyModule(); }

bool CrossReferenceSource::Open(std::uint32_t type)
{
    m_status = 0;
    Close(false);
    // Set after Close, which zeroes it; the type stays recorded even when the next test opens
    // nothing.
    m_type = type;
    if (type == 0 || !g_pSourceHost || g_pSourceHost->GetProductMode() != kProductReader)
        return true;
    const BookInfoTables* catalogue = g_pSourceHost->GetCatalogue();
    const BookInfo* info = catalogue ? catalogue->FindCrossRefInfo(type) : nullptr;
    m_status = OpenCataloguedModule(kReaderCreator, type, info, &m_module);
    if (m_status == kModuleOpenOk)
        return true;
    // Passing false keeps the failure code for Status().
    Close(false);
    return false;
}

void CrossReferenceSource::Close(bool clearStatus)
{
    if (IsModuleOpen()) {
        ReleaseToCache(m_module);
        m_module = &EmptyModule();
    }
    m_type = 0;
    if (clearStatus)
        m_status = 0;
}
