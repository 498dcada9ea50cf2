// The browser control's present document: emptied and loaded from bytes, laid out to the
// control's width, drawn and tapped where it is scrolled to, and read back as text. The bytes
// are parsed when the page is first drawn, laid out at a new size or read, so that a page
// loaded in a run nobody watches costs no parse.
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
    // Draws the page with its scrolled-to line at the top of the context.
    void Draw(HDC hdc, const RECT& clip);
    // A tap at a point of the pane: the address of the link under it, empty when none.
    std::u16string Tap(POINT point);

    // The laid-out page's height, and how far it scrolls in a pane of the layout's height: from
    // 0 to the height the page overhangs the pane. Loading a page scrolls back to the top; the
    // layout is kept, so scrolling only moves where it is drawn.
    int Height() const;
    int ScrollTop() const { return m_scrollTop; }
    int ScrollRange() const;
    // Scrolls to the document line, kept in the range; false when nothing moved.
    bool ScrollTo(int top);

    // What scripts of the page would reach as window.external; kept, never called by the page.
    void SetExternal(IDispatch* external);
    IDispatch* External() const { return m_external; }

private:
    // The document of the bytes last loaded, parsed now if it waits; null before InitNew.
    litehtml::document* Parsed() const;

    // Parsing fills the document in from the container: both are made when first asked for.
    mutable GdiContainer m_container;
    mutable std::shared_ptr<litehtml::document> m_document;
    mutable std::string m_unparsed;
    mutable bool m_parsePending = false;
    bool m_ready = false;
    int m_width = 0;
    int m_paneHeight = 0;
    int m_scrollTop = 0;
    IDispatch* m_external = nullptr;
    std::string m_tapped;
};

}  // namespace host::browser
