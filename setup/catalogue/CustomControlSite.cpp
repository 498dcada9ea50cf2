#include "setup/catalogue/CustomControlSite.h"

#include "setup/catalogue/ExternalDispatch.h"

CCustomControlSite::CCustomControlSite(HWND container, CExternalDispatch* external)
    : m_container(container), m_external(external)
{
}

HRESULT CCustomControlSite::QueryInterface(InterfaceId id, void** object)
{
    if (!object)
        return E_INVALIDARG;
    if (id != InterfaceId::Unknown && id != InterfaceId::DocHostUIHandler) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IDocHostUIHandler*>(this);
    AddRef();
    return S_OK;
}

ULONG CCustomControlSite::AddRef() { return ++m_references; }

ULONG CCustomControlSite::Release()
{
    ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CCustomControlSite::GetExternal(IDispatch** external)
{
    if (!external)
        return E_INVALIDARG;
    m_external->AddRef();
    *external = m_external;
    return S_OK;
}

HRESULT CCustomControlSite::TranslateUrl(const std::u16string&, std::u16string*) { return E_NOTIMPL; }
