// The cursor in use, one of the system's shapes, for the windows that ask it. The desktop
// window's own pointer keeps its shape.
#include "host/win/WinUser.h"

namespace {

HCURSOR& Current()
{
    static HCURSOR cursor = LoadCursorW(HINSTANCE(), IDC_ARROW);
    return cursor;
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    if (instance || !IS_INTRESOURCE(name))
        return HCURSOR();
    auto id = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(name));
    return id == 32512 || id == 32649 ? HCURSOR(id) : HCURSOR();
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = Current();
    Current() = cursor;
    return previous;
}

HCURSOR GetCursor() { return Current(); }
