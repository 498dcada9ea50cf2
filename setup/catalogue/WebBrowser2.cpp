/*
 * Passes navigation and document access to the browser behind the window handle, and fills that
 * browser's document from an HTML resource.
 */
#include "setup/catalogue/WebBrowser2.h"

#include "host/browser/WebBrowser.h"
#include "host/res/Resources.h"

void CWebBrowser2::Navigate(const std::u16string& address) { host::browser::BrowserNavigate(m_hWnd, address); }

host::browser::HtmlDocument* CWebBrowser2::GetDocument() const { return host::browser::BrowserDocument(m_hWnd); }

bool LoadHtmlIntoBrowser(const CWebBrowser2& browser, UINT resourceId)
{
    HRSRC found = FindResourceW(HMODULE(), MAKEINTRESOURCEW(static_cast<WORD>(resourceId)), u"HTML");
    host::browser::HtmlDocument* document = browser.GetDocument();
    if (!found || !document)
        return false;
    // The length travels with the pointer, so the bytes need no ending zero.
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(HMODULE(), found)));
    if (FAILED(document->InitNew()))
        return false;
    bool loaded = SUCCEEDED(document->Load(std::string_view(bytes, SizeofResource(HMODULE(), found))));
    // Asked for even when Load fails, as InitNew has already reset the document.
    InvalidateRect(browser.m_hWnd, nullptr, TRUE);
    return loaded;
}
