// The site the selection page gives its description pane: the program's external object,
// addresses left as they are. It lives while the control holds it.
#pragma once

#include "host/browser/BrowserInterfaces.h"

class CExternalDispatch;

class CCustomControlSite final : public IDocHostUIHandler {
public:
    CCustomControlSite(HWND container, CExternalDispatch* external);

    HRESULT QueryInterface(InterfaceId id, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetExternal(IDispatch** external) override;
    HRESULT TranslateUrl(const std::u16string& address, std::u16string* translated) override;

    HWND Container() const { return m_container; }

private:
    ~CCustomControlSite() = default;

    HWND m_container;
    CExternalDispatch* m_external;
    ULONG m_references = 1;
};
