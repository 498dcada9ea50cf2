// Fuzz target: a description page from outside, loaded into the browser control's document,
// laid out to a narrow pane, drawn, read back and tapped at each of its links; and the same
// bytes judged as an address.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/browser/HtmlDocument.h"
#include "host/browser/PageAddress.h"
#include "host/gdi/WinGdi.h"
#include "host/sys/DeviceFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    host::browser::ResolveAddress(host::sys::FromUtf8(bytes), "/nonexistent/installer");

    host::browser::HtmlDocument document;
    document.InitNew();
    document.Load(bytes);
    document.Layout(150, 300);
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 150, 300);
    HGDIOBJ old = SelectObject(dc, bitmap);
    document.Draw(dc, RECT{0, 0, 150, 300});
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    document.Text();
    for (const host::browser::DocumentLink& link : document.Links())
        document.Tap(POINT{(link.box.left + link.box.right) / 2, (link.box.top + link.box.bottom) / 2});
    return 0;
}
