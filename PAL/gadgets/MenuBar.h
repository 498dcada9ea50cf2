// The menu bar of a form: the class library's command bar, filled from button records and
// changed button by button through their command ids. Taps and menu picks reach the owner
// form as commands from the bar's window; the bar posts no events of its own.
#pragma once

#include <map>

#include "PAL/gadgets/ButtonRecord.h"
#include "PAL/system/PalRect.h"
#include "PAL/system/PalTypes.h"
#include "host/classlib/CCeCommandBar.h"

class CPALForm;

// The window style and id every form creates its bar with.
constexpr DWORD kMenuBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP;
constexpr UINT kMenuBarWindowID = AFX_IDW_TOOLBAR;

class CMenuBar : public CCeCommandBar {
public:
    CMenuBar(CPALForm* owner, u16 barID);
    ~CMenuBar() override = default;

    u16 BarID() const { return m_barID; }
    CPALForm* OwnerForm() const { return m_owner; }
    // Creates the bar on its form, with menu `menuID` opening from the bar's button when there
    // is one.
    void CreateOnOwner(u16 menuID = 0);

    // Appends one button per record; the result of the last add (FALSE for none).
    BOOL AddButtons(u16 count, const ButtonRecord* records);
    // The same bitmap given again takes the image it got the first time, so that changing a
    // button's picture back and forth does not grow the bar's images for the whole run.
    void SetButtonBitmap(u16 command, u16 bitmapID);
    void SetButtonImage(u16 command, HBITMAP bitmap);
    // The bitmap resource SetButtonBitmap last showed on the button; 0 for none or another image.
    u16 GetButtonBitmap(u16 command);
    // At most size - 1 characters and a NUL; an empty text when the button has none.
    void GetButtonText(u16 command, char16_t* buffer, u16 size);
    void SetButtonText(u16 command, const char16_t* text);
    bool IsButtonHidden(u16 command);
    void HideButton(u16 command, bool hide);
    bool IsButtonDisabled(u16 command);
    void DisableButton(u16 command, bool disable);
    void DeleteButton(u16 command);
    void DeleteAllButFirst();
    void HideAllButFirst();
    // The box every button picture takes.
    void SetBitmapSize(int cx, int cy);
    // The labels' drawing flags under the mask (1: centred); the flags before.
    UINT SetDrawTextFlags(UINT mask, UINT flags);
    // Gives the button the drop-down style in its place; false when the command is not on the bar.
    bool MakeDropDownButton(u16 command);
    // Screen coordinates; a zero rectangle when there is none.
    void GetButtonRect(PalRect* out, u16 command);
    void GetBarRect(u16 unused, PalRect* out);
    void GetFirstButtonRect(PalRect* out);

private:
    int IndexOf(u16 command);
    void SetImageIndex(u16 command, int image);
    PalRect ToScreen(const RECT& client);

    u16 m_barID;
    CPALForm* m_owner;
    u16 m_firstButtonIndex = 0;
    std::map<u16, int> m_bitmapImages;  // bitmap resource id -> the image SetButtonBitmap added for it
};

// Loads menu resource `id` from the module that holds it into `menu`; the attach result.
BOOL LoadMenuResource(CMenu* menu, u16 id);

// The form's menu bar covers the bottom of the display extent, and the input panel, when up,
// stands above the bar: the lowest form row that shows above both, or height when neither is.
i16 BottomAboveMenuBar(HWND form, i16 height);
