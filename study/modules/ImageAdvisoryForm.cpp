// The image advisory's message, its layout and its remembered answer.
#include "study/modules/ImageAdvisoryForm.h"

#include <cstdio>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/SystemServices.h"
#include "content/userdata/ReaderPrefs.h"
#include "host/win/controls/CommandBar.h"
#include "study/StudyHost.h"

namespace {

// Of the four values SetMessage passes, this text uses two: ^0 is the folder and ^1 is the
// database name. The order of the arguments there fixes these numbers, so a change on one side
// needs the same change on the other.
constexpr const char* kTemplate =
    "For best view of ^1 it is recomended to upload the database file from ^0 folder in your distribution ZIP.";

}  // namespace

CImageAdvisoryForm::CImageAdvisoryForm(CStudyHost* host) : CPALForm(kImageAdvisoryFormID), m_host(host)
{
    if (m_host && m_host->InputPanelWatcher())
        m_host->InputPanelWatcher()->RegisterForm(this);
}

CImageAdvisoryForm::~CImageAdvisoryForm()
{
    MemBlockFree(m_message);
    // Undoes the constructor's registration, so the watcher is not left with a pointer to a
    // destroyed form.
    if (m_host && m_host->InputPanelWatcher())
        m_host->InputPanelWatcher()->UnregisterForm(this);
}

void CImageAdvisoryForm::SetMessage(const char* name, const char* joiner, const char* location)
{
    u32 size = 0;
    if (CUiServices* ui = m_host ? m_host->GetUiServices() : nullptr)
        ui->GetScreenAttributes(nullptr, &size, nullptr);
    // The packed screen size gives the folder name, high half first: 0x00F00140 becomes
    // "img_240_320". Halves of 65535 take five digits each, which with "img_", the underscore and
    // the NUL fill the 16 bytes exactly. Without UI services the size stays 0 and the name is
    // "img_000_000".
    char folder[16];
    std::snprintf(folder, sizeof folder, "img_%03u_%03u", static_cast<unsigned>(size >> 16),
                  static_cast<unsigned>(size & 0xFFFF));
    // The old text goes before the new one is built, so none of the arguments may point into
    // Message().
    MemBlockFree(m_message);
    m_message = TxtParamString(kTemplate, folder, name, joiner, location);
}

u16 CImageAdvisoryForm::RunOnce()
{
    // 0 stands for "no answer yet", so a modal result of 0 would not stop the form from showing
    // next time, even with the box ticked.
    if (m_host && m_host->Prefs().imageAdvisoryAnswer != 0)
        return m_host->Prefs().imageAdvisoryAnswer;
    const u16 result = RunModal();
    // m_checked is the copy OnClose took of the check box during the modal run.
    if (m_host && m_checked)
        m_host->Prefs().imageAdvisoryAnswer = result;
    return result;
}

void CImageAdvisoryForm::OnOpen()
{
    // The text is put on the form here and nowhere else, so SetMessage has to come before the form
    // opens.
    FldSetText(FrmGetObjectPtr(m_hWnd, kImageAdvisoryMessageID), m_message ? m_message : "");
}

void CImageAdvisoryForm::OnUpdate()
{
    i16 w = 0, h = 0;
    WinGetDisplayExtent(&w, &h);
    const PalRect form{0, 0, w, h};
    WinSetBounds(m_hWnd, &form);
    // The form has already been given the full extent. Lowering h after that moves the controls
    // alone up, clear of the menu bar.
    h = BottomAboveMenuBar(m_hWnd, h);  // OK stands on the menu bar
    // The rectangles hold left, top, width and height. With w 240 and h 300 the message spans 20
    // to 220 down the form, the check box 245 to 261 and OK 271 to 291, with OK running from 174
    // to 220 across.
    const PalRect message{6, 20, static_cast<i16>(w - 12), static_cast<i16>(h - 100)};
    const PalRect check{6, static_cast<i16>(h - 55), static_cast<i16>(w - 65), 16};
    const PalRect ok{static_cast<i16>(w - 66), static_cast<i16>(h - 29), 46, 20};
    FrmSetObjectBounds(m_hWnd, kImageAdvisoryMessageID, &message);
    FrmSetObjectBounds(m_hWnd, kImageAdvisoryCheckID, &check);
    FrmSetObjectBounds(m_hWnd, kImageAdvisoryOkID, &ok);
    for (u16 id : {kImageAdvisoryMessageID, kImageAdvisoryCheckID, kImageAdvisoryOkID})
        FrmShowObject(m_hWnd, id);
    // Moved while it shows: OK is drawn where it now stands, not left to what was there.
    FrmInvalidateObjects(m_hWnd);
}

void CImageAdvisoryForm::OnClose()
{
    m_checked = CtlGetValue(FrmGetObjectPtr(m_hWnd, kImageAdvisoryCheckID)) != 0;
    MemBlockFree(m_message);
    // The destructor frees m_message again, so a pointer left here would be freed twice. Another
    // run of the same form needs a new SetMessage, or it shows an empty text.
    m_message = nullptr;
}

CImageAdvisoryFormPpc::CImageAdvisoryFormPpc(CStudyHost* host)
    : CImageAdvisoryForm(host), m_menuBar(this, kImageAdvisoryMenuBarID)
{
}

BOOL CImageAdvisoryFormPpc::OnInitDialog()
{
    if (!CImageAdvisoryForm::OnInitDialog())
        return FALSE;
    // The bar is created on the form's own window, so the base's dialog setup has to succeed
    // first.
    m_menuBar.CreateOnOwner();
    return TRUE;
}
