// The browser control's present document: emptied and loaded from bytes, laid out to the
// control's width, drawn, tapped, and read back as text.
#pragma once

#include <litehtml/litehtml.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/browser/BrowserInterfaces.h"
#include "host/browser/GdiContainer.h"

namespace host::browser {

struct DocumentLink {
    std::u16string href;
    RECT box;  // in the document's coordinates
};

class HtmlDocument {
public:
    HtmlDocument();
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    // An empty document, ready for Load.
    HRESULT InitNew();
    // The bytes as the document's HTML (UTF-8). E_FAIL before InitNew, and for a page that
    // nests too deep or holds too many elements to lay out, which leaves the document empty.
    HRESULT Load(std::string_view html);

    // The text a person reads, white space made single spaces.
    std::u16string Text() const;
    std::vector<DocumentLink> Links() const;

    void Layout(int width, int height);
    void Draw(HDC hdc, const RECT& clip);
    // A tap at a document point: the address of the link under it, empty when none.
    std::u16string Tap(POINT point);

    // What scripts of the page would reach as window.external; kept, never called by the page.
    void SetExternal(IDispatch* external);
    IDispatch* External() const { return m_external; }

private:
    GdiContainer m_container;
    std::shared_ptr<litehtml::document> m_document;
    bool m_ready = false;
    int m_width = 0;
    IDispatch* m_external = nullptr;
    std::string m_tapped;
};

}  // namespace host::browser
