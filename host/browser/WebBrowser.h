// The browser control: a window that shows one HTML document at a time, laid out by the
// HTML engine and drawn with the host's fonts. It shows the blank page, page files of its
// local folder and pages loaded into its present document; it fetches nothing from the
// network, and a tapped web link goes to the desktop's own browser through the opener the
// program gives.
#pragma once

#include <string>

#include "host/browser/HtmlDocument.h"

namespace host::browser {

// The class of the control in dialog templates: the control's class id.
inline constexpr const char16_t* kWebBrowserClass = u"{8856F961-340A-11D0-A96B-00C04FD705A2}";
void RegisterWebBrowserClass();

// Shows the page of the address; a page of the network, a file outside the local folder
// or an address of another kind is not read: a short page of the control's own says so.
HRESULT BrowserNavigate(HWND browser, const std::u16string& address);
// The present document; null before the first navigation.
HtmlDocument* BrowserDocument(HWND browser);
// The address shown last ("about:blank" when the document was loaded in place).
std::u16string BrowserLocation(HWND browser);
// Where relative addresses start and what file addresses must stay in; none: no files.
void BrowserSetLocalFolder(HWND browser, const std::string& folder);

// Opens a web address outside the control (a new window of the desktop's browser).
using NewWindowOpener = bool (*)(const std::u16string& address);
void SetNewWindowOpener(NewWindowOpener opener);

}  // namespace host::browser
