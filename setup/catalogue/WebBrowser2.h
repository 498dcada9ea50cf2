// The selection page's handle on its description pane: navigate to an address, and the
// present document.
#pragma once

#include <string>

#include "host/browser/HtmlDocument.h"
#include "host/classlib/CWnd.h"

class CWebBrowser2 : public CWnd {
public:
    void Navigate(const std::u16string& address);
    host::browser::HtmlDocument* GetDocument() const;
};

// Loads an HTML resource of the program into the browser's present document; false when
// the browser has no document yet or the program has no such resource.
bool LoadHtmlIntoBrowser(const CWebBrowser2& browser, UINT resourceId);
