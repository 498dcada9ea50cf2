// The command bar object. A menu-bar template is a run of little-endian u16 words: the
// menu id, the button count, then per button its image (0xFFFE none), command, state,
// style, label string id, 0 and the index of the popup it opens.
#include "host/classlib/CCeCommandBar.h"

#include <cstring>
#include <vector>

#include "host/classlib/ResourceHandle.h"
#include "host/res/Resources.h"
#include "host/shell/Shell.h"
#include "host/win/controls/CommandBar.h"

namespace {

struct TemplateButton {
    TBBUTTON record;
    WORD labelId = 0;
    WORD popupIndex = 0;
};

constexpr std::size_t kWordsPerButton = 7;
// A bar has room for a handful of buttons; a larger count is damage.
constexpr WORD kMaxTemplateButtons = 32;

bool ReadTemplate(const std::uint8_t* data, std::size_t size, WORD* menuId, std::vector<TemplateButton>* out)
{
    auto word = [&](std::size_t index) {
        WORD w;
        std::memcpy(&w, data + 2 * index, 2);
        return w;
    };
    if (!data || size < 4)
        return false;
    *menuId = word(0);
    WORD count = word(1);
    if (count > kMaxTemplateButtons || size < 2 * (2 + kWordsPerButton * count))
        return false;
    for (std::size_t n = 0; n < count; ++n) {
        std::size_t at = 2 + kWordsPerButton * n;
        TemplateButton b;
        b.record.iBitmap = static_cast<SHORT>(word(at));
        b.record.idCommand = word(at + 1);
        b.record.fsState = static_cast<BYTE>(word(at + 2));
        b.record.fsStyle = static_cast<BYTE>(word(at + 3));
        b.labelId = word(at + 4);
        b.popupIndex = word(at + 6);
        out->push_back(b);
    }
    return true;
}

}  // namespace

CCeCommandBar::~CCeCommandBar()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CCeCommandBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!parent || !::IsWindow(parent->GetSafeHwnd()))
        return FALSE;
    RECT client;
    ::GetClientRect(parent->GetSafeHwnd(), &client);
    // The control-bar bits tell the class library where to dock; the window takes only
    // the window styles.
    DWORD windowStyle = (style & ~CBRS_TOP) | WS_CHILD;
    RECT rect{0, client.bottom - kCommandBarHeight, client.right, client.bottom};
    if (!CreateEx(0, kCommandBarClass, u"", windowStyle, rect, parent, id))
        return FALSE;
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // As on the handheld, the shell's input-panel button stands at the bar's right end.
    host::shell::AddInputPanelButton(m_hWnd);
    return TRUE;
}

CMenu* CCeCommandBar::InsertMenuBar(UINT menuId, int button)
{
    if (!m_hWnd || m_menu.GetSafeHmenu())
        return nullptr;
    LPCWSTR name = MAKEINTRESOURCEW(static_cast<WORD>(menuId));
    HINSTANCE module = AfxFindResourceHandle(name, RT_RCDATA());
    HRSRC found = module ? FindResourceW(module, name, RT_RCDATA()) : HRSRC();
    if (!found)
        return nullptr;
    WORD templateMenu = 0;
    std::vector<TemplateButton> buttons;
    if (!ReadTemplate(static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found))),
                      SizeofResource(module, found), &templateMenu, &buttons))
        return nullptr;
    CMenu menu;
    if (!menu.LoadMenu(templateMenu))
        return nullptr;
    for (const TemplateButton& b : buttons)
        if (!menu.GetSubMenu(b.popupIndex))
            return nullptr;  // every button must open a popup of the menu

    int at = button;
    for (TemplateButton b : buttons) {
        b.record.iString = SendMessage(TB_ADDSTRING, static_cast<WPARAM>(kProgramInstance.id()), b.labelId);
        SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&b.record));
        host::win::SetCommandBarButtonMenu(m_hWnd, b.record.idCommand, menu.GetSubMenu(b.popupIndex)->GetSafeHmenu());
        at = at >= 0xFFFF ? at : at + 1;
    }
    SendMessage(TB_AUTOSIZE);
    m_menu.Attach(menu.Detach());
    return &m_menu;
}

int CCeCommandBar::AddBitmap(UINT bitmapId, int count)
{
    TBADDBITMAP add;
    add.hInst = kProgramInstance;
    add.nID = bitmapId;
    return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&add)));
}

int CCeCommandBar::AddBitmap(HBITMAP bitmap, int count)
{
    TBADDBITMAP add;
    add.nID = bitmap.id();
    return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&add)));
}
