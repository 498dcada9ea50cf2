// The pane arithmetic of the main form: each pane takes half of what the toolbar leaves less
// the separator row and a pixel above and below; a single pane takes it all less one.
#include "reader/mainform/ReadingLayout.h"

ReadingLayout ComputeReadingLayout(const ReadingLayoutInput& in)
{
    ReadingLayout out{};
    i32 height = in.height;
    if (in.toolbarShown) {
        out.top = in.toolbarAtTop ? static_cast<i16>(in.toolbarHeight + 2) : 0;
        height -= in.toolbarHeight + 2;
    }
    const i32 pane = in.split ? (height - 3) / 2 : height - 1;
    out.paneHeight = static_cast<i16>(pane);
    const i16 width = static_cast<i16>(in.width - 2);
    out.pane1 = {1, static_cast<i16>(out.top + 1), width, out.paneHeight};
    if (in.split) {
        out.pane2 = {1, static_cast<i16>(out.top + pane + 3), width, out.paneHeight};
        out.separator = {1, static_cast<i16>(out.top + pane + 2), width, 1};
    }
    out.popupArea = {1, static_cast<i16>(out.top + 1), static_cast<i16>(in.width - 6), static_cast<i16>(height - 6)};
    return out;
}
