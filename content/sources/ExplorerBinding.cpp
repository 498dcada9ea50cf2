// Binding the explorer's topic index by type code, and the forwarders to its sections.
#include "content/sources/ExplorerBinding.h"

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRecords.h"
#include "content/modules/ExplorerModule.h"
#include "content/sources/InstalledModule.h"
#include "content/sources/SourceHost.h"

// Holds at most one explorer module and answers topic queries through it. Bind releases the old
// module, finds the catalogue record and opens the new one through the cache; Release returns it
// and puts the static empty module back. Because m_module points at one or the other, the getters
// forward without a null check.
CExplorerModule& ExplorerBinding::EmptyModule()
{
    static CExplorerModule empty;
    return empty;
}

ExplorerBinding::ExplorerBinding() : m_module(&EmptyModule()) {}

// Compares addresses, so the empty module must stay a single shared object.
bool ExplorerBinding::IsBound() const { return m_module != &EmptyModule(); }

bool ExplorerBinding::Bind(std::uint32_t type)
{
    m_status = 0;
    Release(false);
    // Must follow Release, which clears the type. In another product mode Type() then reports the
    // request while IsBound() is false.
    m_type = type;
    if (type == 0 || !g_pSourceHost || g_pSourceHost->GetProductMode() != kProductExplorer)
        return true;
    const BookInfoTables* catalogue = g_pSourceHost->GetCatalogue();
    const BookInfo* info = catalogue ? catalogue->FindExplorerInfo(type) : nullptr;
    m_status = OpenCataloguedModule(kExplorerCreator, type, info, &m_module);
    if (m_status == kModuleOpenOk)
        return true;
    // Clears the type but leaves m_status, so the caller can still read why binding failed.
    Release(false);
    return false;
}

void ExplorerBinding::Release(bool clearStatus)
{
    // The empty module never came from the cache and must not be released to it.
    if (IsBound()) {
        ReleaseToCache(m_module);
        m_module = &EmptyModule();
    }
    m_type = 0;
    if (clearStatus)
        m_status = 0;
}

void* ExplorerBinding::GetTopicList() const { return m_module->Topics().CopyTopicList(); }

void* ExplorerBinding::GetRecordCopy(std::uint16_t record) const { return m_module->Topics().CopyRecord(record); }

TextAddress ExplorerBinding::FindTopicRange(TextAddress topic) const { return m_module->Topics().FindTopicRange(topic); }

void* ExplorerBinding::GetReferenceList(TextAddress address) const
{
    return m_module->Topics().CopyReferenceList(address);
}

void* ExplorerBinding::GetTopicTitle(TextAddress topic) const { return m_module->Topics().FindTopicTitle(topic); }

void* ExplorerBinding::GetInfoText() const { return m_module->GetInfoText(); }

void* ExplorerBinding::GetTitle() const { return m_module->Title().CopyTitle(); }
