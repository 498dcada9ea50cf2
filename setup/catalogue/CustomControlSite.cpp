/*
 * Answers a browser control's questions about how it is hosted. Apart from reference counting and
 * handing out the external object, the replies are fixed: S_OK claims a matter as dealt with,
 * while E_NOTIMPL declines it. The object counts its own references and deletes itself when the
 * last one goes.
 */
#include "setup/catalogue/CustomControlSite.h"

#include "setup/catalogue/ExternalDispatch.h"

// The external object is kept as a bare pointer with no reference taken, so it must outlive the
// site.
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
    // The caller owns this reference and gives it back through Release.
    AddRef();
    return S_OK;
}

ULONG CCustomControlSite::AddRef() { return ++m_references; }

ULONG CCustomControlSite::Release()
{
    // The count starts at one, for the creator. The new value is kept in a local because the
    // member is gone after the delete.
    ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CCustomControlSite::ShowContextMenu(DWORD, const POINT*, IUnknown*, IDispatch*)
{
    return S_OK;  // shown: the pane has no context menu
}

HRESULT CCustomControlSite::GetHostInfo(DOCHOSTUIINFO* info)
{
    if (!info)
        return E_INVALIDARG;
    info->dwFlags = DOCHOSTUIFLAG_SCROLL_NO;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT CCustomControlSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                   IOleInPlaceUIWindow*)
{
    return S_OK;
}

HRESULT CCustomControlSite::HideUI() { return S_OK; }

HRESULT CCustomControlSite::UpdateUI() { return S_OK; }

HRESULT CCustomControlSite::EnableModeless(BOOL) { return E_NOTIMPL; }

HRESULT CCustomControlSite::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }

HRESULT CCustomControlSite::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }

HRESULT CCustomControlSite::ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) { return E_NOTIMPL; }

HRESULT CCustomControlSite::TranslateAccelerator(const MSG*, const GUID*, DWORD)
{
    return S_FALSE;  // the browser handles its own keys
}

HRESULT CCustomControlSite::GetOptionKeyPath(std::u16string*, DWORD) { return E_NOTIMPL; }

HRESULT CCustomControlSite::GetDropTarget(IDropTarget*, IDropTarget**) { return E_NOTIMPL; }

HRESULT CCustomControlSite::GetExternal(IDispatch** external)
{
    if (!external)
        return E_INVALIDARG;
    // The caller gets a reference of its own, as COM requires of a returned interface. The pointer
    // is not tested, so the site must be built with a real object.
    m_external->AddRef();
    *external = m_external;
    return S_OK;
}

HRESULT CCustomControlSite::TranslateUrl(const std::u16string&, std::u16string*) { return E_NOTIMPL; }

HRESULT CCustomControlSite::FilterDataObject(IDataObject*, IDataObject**) { return E_NOTIMPL; }
