// Run-time resource tables for tests.
#include "host/res/ResourceTesting.h"

#include <cstdint>

namespace host::res {

// Keeps resources made at run time and registers them as one table, which the registry refers to
// by address; the destructor therefore removes it before the members go.
ExtraResources::~ExtraResources()
{
    if (m_registered)
        UnregisterResources(m_table);
}

ResourceName ExtraResources::Keep(LPCWSTR typeOrName)
{
    if (IS_INTRESOURCE(typeOrName))
        return ResourceName{static_cast<WORD>(reinterpret_cast<std::uintptr_t>(typeOrName)), nullptr};
    // Growing the deque at its end leaves earlier strings in place, so stored pointers stay valid.
    return ResourceName{0, m_strings.emplace_back(typeOrName).c_str()};
}

void ExtraResources::Add(LPCWSTR type, LPCWSTR name, std::vector<unsigned char> bytes)
{
    const std::vector<unsigned char>& kept = m_bytes.emplace_back(std::move(bytes));
    m_entries.push_back(ResourceEntry{Keep(type), Keep(name), kept.empty() ? nullptr : kept.data(),
                                      static_cast<DWORD>(kept.size())});
    Reregister();
}

void ExtraResources::Reregister()
{
    // The entry vector may have moved, so the table is registered afresh.
    if (m_registered)
        UnregisterResources(m_table);
    // Assigned only after unregistering, which finds the handles to clear by the old entry range.
    m_table = ResourceTable{m_entries.data(), m_entries.size()};
    RegisterResources(m_table);
    m_registered = true;
}

}  // namespace host::res
