// Menus made from menu templates: a header (version, header size), then per level a run
// of items, each u16 flags, the u16 command unless it opens a popup, and a 0-ended UTF-16
// label; MF_END marks the last item of a level. Read with every length checked.
#include <cstring>
#include <string>

#include "host/res/Resources.h"
#include "host/win/MenuTable.h"
#include "host/win/Menus.h"
#include "host/win/WinUser.h"

using namespace host::win;

namespace {

// Menus of the program nest two or three levels; anything deeper is taken as damage.
constexpr int kMaxLevels = 8;

class MenuTemplateReader {
public:
    MenuTemplateReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool ReadHeader()
    {
        WORD version = 0, headerSize = 0;
        if (!U16(&version) || !U16(&headerSize) || version != 0)
            return false;
        return Skip(headerSize);
    }

    bool ReadLevel(HMENU menu, int depth)
    {
        if (depth > kMaxLevels)
            return false;
        for (;;) {
            WORD flags = 0, id = 0;
            std::u16string text;
            if (!U16(&flags) || (!(flags & MF_POPUP) && !U16(&id)) || !Text(&text))
                return false;
            bool last = (flags & MF_END) != 0;
            UINT itemFlags = flags & ~(MF_END | MF_POPUP);
            if (flags & MF_POPUP) {
                HMENU submenu = CreatePopupMenu();
                if (!ReadLevel(submenu, depth + 1) ||
                    !AppendMenuW(menu, itemFlags | MF_POPUP, static_cast<UINT_PTR>(submenu.id()), text.c_str())) {
                    DestroyMenu(submenu);
                    return false;
                }
            } else {
                // The stored separator is an item with no flags, no command and no label.
                if (itemFlags == 0 && id == 0 && text.empty())
                    itemFlags = MF_SEPARATOR;
                if (!AppendMenuW(menu, itemFlags, id, text.c_str()))
                    return false;
            }
            if (last)
                return true;
        }
    }

private:
    bool U16(WORD* out)
    {
        if (m_size - m_offset < 2)
            return false;
        std::memcpy(out, m_data + m_offset, 2);  // stored little-endian, as the host is
        m_offset += 2;
        return true;
    }

    bool Skip(std::size_t count)
    {
        if (m_size - m_offset < count)
            return false;
        m_offset += count;
        return true;
    }

    bool Text(std::u16string* out)
    {
        for (;;) {
            WORD c = 0;
            if (!U16(&c))
                return false;
            if (c == 0)
                return true;
            out->push_back(static_cast<char16_t>(c));
        }
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

HMENU MenuFromTemplate(const void* data, std::size_t size)
{
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HMENU();
    }
    MenuTemplateReader reader(static_cast<const std::uint8_t*>(data), size);
    HMENU menu = CreateMenu();
    if (!reader.ReadHeader() || !reader.ReadLevel(menu, 0)) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_PARAMETER);
        return HMENU();
    }
    return menu;
}

}  // namespace

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name)
{
    HRSRC found = FindResourceW(instance, name, RT_MENU());
    if (!found) {
        SetLastError(ERROR_RESOURCE_NOT_FOUND);
        return HMENU();
    }
    const void* data = LockResource(LoadResource(instance, found));
    return MenuFromTemplate(data, SizeofResource(instance, found));
}
