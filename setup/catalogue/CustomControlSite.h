// The site the selection page gives its description pane: no context menu, no scroll bars,
// the browser's own keys, the program's external object, addresses left as they are. It
// lives while the control holds it.
#pragma once

#include "host/browser/BrowserInterfaces.h"

class CExternalDispatch;

class CCustomControlSite final : public IDocHostUIHandler {
public:
    CCustomControlSite(HWND container, CExternalDispatch* external);

    HRESULT QueryInterface(InterfaceId id, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT ShowContextMenu(DWORD id, const POINT* at, IUnknown* commandTarget, IDispatch* reserved) override;
    HRESULT GetHostInfo(DOCHOSTUIINFO* info) override;
    HRESULT ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* commandTarget,
                   IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) override;
    HRESULT HideUI() override;
    HRESULT UpdateUI() override;
    HRESULT EnableModeless(BOOL enable) override;
    HRESULT OnDocWindowActivate(BOOL activate) override;
    HRESULT OnFrameWindowActivate(BOOL activate) override;
    HRESULT ResizeBorder(const RECT* border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
    HRESULT TranslateAccelerator(const MSG* message, const GUID* group, DWORD command) override;
    HRESULT GetOptionKeyPath(std::u16string* key, DWORD reserved) override;
    HRESULT GetDropTarget(IDropTarget* target, IDropTarget** replacement) override;
    HRESULT GetExternal(IDispatch** external) override;
    HRESULT TranslateUrl(const std::u16string& address, std::u16string* translated) override;
    HRESULT FilterDataObject(IDataObject* object, IDataObject** replacement) override;

    HWND Container() const { return m_container; }

private:
    ~CCustomControlSite() = default;

    HWND m_container;
    CExternalDispatch* m_external;
    ULONG m_references = 1;
};
