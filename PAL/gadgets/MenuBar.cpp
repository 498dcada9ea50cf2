// The menu bar's operations as command-bar messages, each button addressed by its command.
#include "PAL/gadgets/MenuBar.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "PAL/system/NarrowText.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "host/shell/Shell.h"
#include "host/win/controls/CommandBar.h"

CMenuBar::CMenuBar(CPALForm* owner, u16 barID) : m_barID(barID), m_owner(owner) {}

// The window has to exist before a menu can be inserted into it. With menuID 0 the form's menu
// handle is left alone; when the insertion fails it is set to null.
void CMenuBar::CreateOnOwner(u16 menuID)
{
    Create(m_owner, kMenuBarStyle, kMenuBarWindowID);
    if (menuID) {
        CMenu* menu = InsertMenuBar(menuID);
        m_owner->SetMenuHandle(menu ? menu->GetSafeHmenu() : HMENU());
    }
}

// Each record is added by a message of its own, and the result is that of the last one. A null
// record list or a count of 0 gives FALSE.
BOOL CMenuBar::AddButtons(u16 count, const ButtonRecord* records)
{
    BOOL result = FALSE;
    for (u16 i = 0; records && i < count; ++i) {
        const ButtonRecord& record = records[i];
        TBBUTTON button;
        button.iBitmap = record.bitmapID ? AddBitmap(record.bitmapID, 1) : I_IMAGENONE;
        button.idCommand = record.commandID;
        // Hidden and disabled are independent: flags of 0 give an enabled, visible button, and
        // kButtonHidden alone gives one that is hidden but enabled. The disabled flag is inverted
        // because the toolbar's state bit means enabled.
        button.fsState = 0;
        if (record.flags & kButtonHidden)
            button.fsState |= TBSTATE_HIDDEN;
        if (!(record.flags & kButtonDisabled))
            button.fsState |= TBSTATE_ENABLED;
        button.fsStyle = (record.flags & kButtonAutoSize) ? TBSTYLE_AUTOSIZE : TBSTYLE_BUTTON;
        // -1 stands for no label; a record with text replaces it with the index the toolbar gives
        // its string.
        button.iString = -1;
        if (record.text[0]) {
            // The label list is a run of texts ended by an empty one.
            std::u16string label = WidenText(std::string_view(record.text, strnlen(record.text, kButtonTextSize)));
            // One NUL ends the label and the other is the empty text that ends the list: "OK" is
            // passed as O, K, NUL, NUL. Without the second the toolbar could read on past the
            // label.
            label.push_back(u'\0');
            label.push_back(u'\0');
            button.iString = SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        }
        result = static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button)));
    }
    return result;
}

int CMenuBar::IndexOf(u16 command) { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, command)); }

// The mask limits the change to the image, so the button's text, state and style stay as they are.
void CMenuBar::SetImageIndex(u16 command, int image)
{
    TBBUTTONINFOW info;
    info.cbSize = sizeof info;
    info.dwMask = TBIF_IMAGE;
    info.iImage = image;
    SendMessage(TB_SETBUTTONINFO, command, reinterpret_cast<LPARAM>(&info));
}

// Each bitmap resource is added to the bar once; later uses take the image index from
// m_bitmapImages, so switching a button between two bitmaps does not keep adding images.
void CMenuBar::SetButtonBitmap(u16 command, u16 bitmapID)
{
    auto known = m_bitmapImages.find(bitmapID);
    int image = known != m_bitmapImages.end() ? known->second : AddBitmap(bitmapID, 1);
    // A failed load is not remembered, so the next call tries again.
    if (image >= 0)
        m_bitmapImages[bitmapID] = image;
    SetImageIndex(command, image);
}

// Every call adds a new image, and it is not recorded in m_bitmapImages.
void CMenuBar::SetButtonImage(u16 command, HBITMAP bitmap) { SetImageIndex(command, AddBitmap(bitmap, 1)); }

// Searches the map backwards, from the button's image index to the resource id. AddButtons and
// SetButtonImage record nothing there, so an image that came from them gives 0, as does an unknown
// command.
u16 CMenuBar::GetButtonBitmap(u16 command)
{
    const int index = IndexOf(command);
    TBBUTTON button;
    if (index < 0 || !SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
        return 0;
    for (const auto& [bitmap, image] : m_bitmapImages)
        if (image == button.iBitmap)
            return bitmap;
    return 0;
}

void CMenuBar::GetButtonText(u16 command, char16_t* buffer, u16 size)
{
    if (!buffer || size == 0)
        return;
    // Emptied first so that a failed query leaves an empty text; the last character is forced to
    // NUL below in case the text fills the buffer. The size counts characters, not bytes.
    buffer[0] = u'\0';
    TBBUTTONINFOW info;
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    info.pszText = buffer;
    info.cchText = size;
    SendMessage(TB_GETBUTTONINFO, command, reinterpret_cast<LPARAM>(&info));
    buffer[size - 1] = u'\0';
}

void CMenuBar::SetButtonText(u16 command, const char16_t* text)
{
    // The message structure wants a writable pointer, hence the copy. A null text clears the
    // label.
    std::u16string copy = text ? text : u"";
    TBBUTTONINFOW info;
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    info.pszText = copy.data();
    info.cchText = static_cast<int>(copy.size());
    SendMessage(TB_SETBUTTONINFO, command, reinterpret_cast<LPARAM>(&info));
}

bool CMenuBar::IsButtonHidden(u16 command) { return (SendMessage(TB_ISBUTTONHIDDEN, command) & 0xFF) != 0; }

void CMenuBar::HideButton(u16 command, bool hide) { SendMessage(TB_HIDEBUTTON, command, MAKELPARAM(hide ? 1 : 0, 0)); }

bool CMenuBar::IsButtonDisabled(u16 command) { return SendMessage(TB_ISBUTTONENABLED, command) == 0; }

void CMenuBar::DisableButton(u16 command, bool disable)
{
    // The message takes an enable flag, so the argument is inverted.
    SendMessage(TB_ENABLEBUTTON, command, MAKELPARAM(disable ? 0 : 1, 0));
}

void CMenuBar::DeleteButton(u16 command)
{
    // Deletion goes by position, so the command is translated first; a command not on the bar
    // gives a negative index and nothing happens.
    int index = IndexOf(command);
    if (index >= 0)
        SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index));
}

void CMenuBar::DeleteAllButFirst()
{
    // Runs from the end because a deletion moves the later buttons down. With 3 buttons it deletes
    // 2, then 1, and keeps 0; an empty bar starts at -1 and skips the loop.
    for (int i = static_cast<int>(SendMessage(TB_BUTTONCOUNT)) - 1; i >= 1; --i)
        SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(i));
}

void CMenuBar::HideAllButFirst()
{
    for (int i = static_cast<int>(SendMessage(TB_BUTTONCOUNT)) - 1; i >= 1; --i) {
        // Hiding goes by command, so each button is read for its command first. The buttons keep
        // their positions and can be shown again with HideButton.
        TBBUTTON button;
        if (SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)))
            HideButton(static_cast<u16>(button.idCommand), true);
    }
}

void CMenuBar::SetBitmapSize(int cx, int cy) { SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(cx, cy)); }

// The mask selects the text-drawing bits to change and flags gives their new values; the toolbar
// returns the previous flags.
UINT CMenuBar::SetDrawTextFlags(UINT mask, UINT flags)
{
    return static_cast<UINT>(SendMessage(TB_SETDRAWTEXTFLAGS, mask, flags));
}

bool CMenuBar::MakeDropDownButton(u16 command)
{
    // Without the button the read would fail and the re-insert would add a button of nothing.
    int index = IndexOf(command);
    TBBUTTON button;
    if (index < 0 || !SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
        return false;
    // The style is changed by taking the button out and putting it back at the same index, so the
    // order is kept. The copy must be read before the deletion, as it carries the command, image
    // and state over.
    SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index));
    button.fsStyle |= TBSTYLE_DROPDOWN;
    SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
    SendMessage(TB_AUTOSIZE);
    return true;
}

PalRect CMenuBar::ToScreen(const RECT& client)
{
    RECT r = client;
    // The two corners are mapped as two points; a null target window means the screen.
    MapWindowPoints(m_hWnd, HWND(), reinterpret_cast<POINT*>(&r), 2);
    return ToPalRect(r);
}

void CMenuBar::GetButtonRect(PalRect* out, u16 command)
{
    // The rectangle is read only if the message succeeds; an unknown command gives a default
    // PalRect.
    RECT r;
    *out = SendMessage(TB_GETRECT, command, reinterpret_cast<LPARAM>(&r)) ? ToScreen(r) : PalRect();
}

// The bar id is ignored: the result is this bar's own client area in screen coordinates.
void CMenuBar::GetBarRect(u16, PalRect* out)
{
    RECT r{};
    GetClientRect(&r);
    *out = ToScreen(r);
}

void CMenuBar::GetFirstButtonRect(PalRect* out)
{
    // This message takes a button's position, unlike the one in GetButtonRect, which takes its
    // command.
    RECT r;
    *out = SendMessage(TB_GETITEMRECT, m_firstButtonIndex, reinterpret_cast<LPARAM>(&r)) ? ToScreen(r) : PalRect();
}

// The class library's load finds the module that holds the menu and attaches what it loads.
BOOL LoadMenuResource(CMenu* menu, u16 id) { return menu ? menu->LoadMenu(id) : FALSE; }

// The result is the smallest of the height, the panel's top and the bar's top, in the form's
// client coordinates. With a height of 268, a panel at 188 and a bar at 242 it is 188; with the
// panel down it is 242.
i16 BottomAboveMenuBar(HWND form, i16 height)
{
    LONG bottom = height;
    // The input panel stands above the bar: the form's rows end above whichever is higher.
    SIPINFO panel;
    // The call needs the structure's size filled in beforehand. A panel that is not showing does
    // not limit the form.
    panel.cbSize = sizeof panel;
    if (::SipGetInfo(&panel) && (panel.fdwFlags & SIPF_ON)) {
        POINT top{0, panel.rcSipRect.top};
        ::ScreenToClient(form, &top);
        bottom = std::min(bottom, top.y);
    }
    // The bar is found by the window id CreateOnOwner gives it; a form without a bar, or with a
    // hidden one, is limited by the panel alone.
    HWND bar = ::GetDlgItem(form, kMenuBarWindowID);
    if (!bar || !::IsWindowVisible(bar))
        return static_cast<i16>(bottom);
    RECT rect{};
    ::GetWindowRect(bar, &rect);
    // Window rectangles are in screen coordinates, so the top is converted before it is compared
    // with bottom.
    POINT top{rect.left, rect.top};
    ::ScreenToClient(form, &top);
    return static_cast<i16>(std::min(bottom, top.y));
}
