/*
 * Runs a form from window creation to close by turning window messages into PAL events and passing
 * them through one dispatch chain. DispatchEvent offers an event to the application, the form and
 * its gadgets, and RunDefaults does the standard open, update and close work when none of them
 * takes it. Opening leads to a layout and then a drawing, each as an event of its own. A close may
 * delete the form, so code that dispatches must not touch the form afterwards unless the event was
 * left unhandled.
 */
#include "PAL/ApplicationLib/PALForm.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/log/Logger.h"
#include "PAL/system/MemBlock.h"
#include "host/classlib/DataExchange.h"
#include "host/gdi/WinGdi.h"
#include "host/shell/Shell.h"
#include "host/sys/FaultGuard.h"
#include "host/sys/Process.h"

namespace {

// While this is empty, RunModal runs its own loop.
std::function<bool(CPALForm&, u16*)> g_modalFormHook;

bool IsClass(HWND hwnd, const char16_t* name)
{
    char16_t className[32];
    GetClassNameW(hwnd, className, 32);
    return CString(className).CompareNoCase(name) == 0;
}

// The position a scroll bar message asks for, from the bar's range and page.
i16 RequestedPosition(const SCROLLINFO& si, WORD code)
{
    // With range 0 to 99 and page 10, the last full page starts at 99 - 10 + 1 = 90. A page down
    // from 85 would reach 95 and is held at 90; a line down from 89 gives 90, and from 90 it
    // stays.
    int pos = si.nPos, min = si.nMin, max = si.nMax, page = static_cast<int>(si.nPage);
    switch (code) {
    case SB_LINEUP: return static_cast<i16>(pos > min ? pos - 1 : pos);
    case SB_LINEDOWN: return static_cast<i16>(pos + page - 1 < max ? pos + 1 : pos);
    case SB_PAGEUP: return static_cast<i16>(pos - page > min ? pos - page : min);
    case SB_PAGEDOWN: return static_cast<i16>(pos + page < max - page + 1 ? pos + page : max - page + 1);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return static_cast<i16>(si.nTrackPos < max ? si.nTrackPos : max - 1);
    case SB_TOP: return static_cast<i16>(min);
    case SB_BOTTOM: return static_cast<i16>(max);
    default: return static_cast<i16>(pos);
    }
}

}  // namespace

// A form built while there is no application is not registered, and dispatch then skips the
// application's hook.
CPALForm::CPALForm(u16 formID)
    : CDialog(formID), m_nFormID(formID), m_app(g_pApplication), m_clientWindow(*this),
      m_ppUiServices(g_pApplication ? g_pApplication->UiServicesField() : nullptr)
{
    if (m_app)
        m_app->RegisterForm(this);
}

CPALForm::~CPALForm()
{
    if (m_app)
        m_app->UnregisterForm(this);
    m_gadgets.Resize(0);
}

// Makes the window, enters it as a form and makes it the active one. Opening is a separate step:
// the caller sends the open event after this.
int CPALForm::Create()
{
    if (!CDialog::Create(m_nFormID, nullptr)) {
        PalTrace("***\n%s(%ld): Assert failed!\nCondition: Create(m_nFormID)\n", "PAL\\ApplicationLib\\PALForm",
                 static_cast<long>(__LINE__));
        DebugBreak();
    }
    FrmRegisterFormWindow(m_nFormID, m_hWnd);
    WinSetActiveForm(m_hWnd);
    return 1;
}

void SetModalFormHook(std::function<bool(CPALForm& form, u16* result)> hook) { g_modalFormHook = std::move(hook); }

// Opens, waits and closes in one call. The result is the number given to EndModalLoop, such as the
// id of the push button tapped, or the hook's answer. It is held in a local because the close may
// delete the form.
u16 CPALForm::RunModal()
{
    Create();
    DispatchOpen();
    u16 answer = 0;
    const int result = g_modalFormHook && g_modalFormHook(*this, &answer) ? answer : RunModalLoop(0);
    DispatchClose();
    return static_cast<u16>(result);
}

void CPALForm::Close()
{
    // A modal form just leaves its loop, and RunModal then sends the close event; sending it here
    // too would close the form twice. A form without a loop closes at once and may be deleted on
    // return.
    if (IsRunningModal())
        EndModalLoop(0);
    else
        DispatchClose();
}

void CPALForm::DispatchOpen()
{
    PalEvent event;
    event.eType = frmOpenEvent;
    event.data.frmOpen.formID = m_nFormID;
    // A handler that returns true for this event keeps RunDefaults from calling OnOpen and opening
    // the gadgets.
    DispatchEvent(&event);
}

void CPALForm::DispatchClose()
{
    PalEvent event;
    event.eType = frmCloseEvent;
    event.data.frmClose.formID = m_nFormID;
    DispatchEvent(&event);
}

void CPALForm::DispatchUpdate(u16 code)
{
    PalEvent event;
    event.eType = frmUpdateEvent;
    event.data.frmUpdate.formID = m_nFormID;
    event.data.frmUpdate.updateCode = code;
    DispatchEvent(&event);
}

// Offers the event in a fixed order until someone returns true: application, PreHandleEvent, the
// gadgets' preview, the gadgets' handling, HandleEvent, then the defaults. Hidden gadgets are
// passed over.
bool CPALForm::DispatchEvent(PalEvent* event)
{
    bool handled = (m_app && m_app->AppHandleFormEvent(this, event)) || PreHandleEvent(event);
    // Last to first: the last gadget draws on top, so it is offered events first. A
    // gadget may go away while it handles an event: the index is checked each time.
    for (u32 i = m_gadgets.Count(); !handled && i-- > 0;)
        if (i < m_gadgets.Count() && m_gadgets[i]->IsVisible())
            handled = m_gadgets[i]->PreviewEvent(event);
    // A second pass over the whole list, so that all visible gadgets can preview an event before
    // one of them handles it.
    for (u32 i = m_gadgets.Count(); !handled && i-- > 0;)
        if (i < m_gadgets.Count() && m_gadgets[i]->IsVisible())
            handled = m_gadgets[i]->HandleEvent(event);
    if (!handled)
        handled = HandleEvent(event) || RunDefaults(event);  // RunDefaults may delete the form
    // Works on shared drawing state and not on the form, which may be gone by now.
    WinReleaseDrawDC();
    return handled;
}

// The standard work for open, update and close. Follow-up updates go back through DispatchEvent,
// so the application, the form and its gadgets can take over the layout or the drawing alone.
bool CPALForm::RunDefaults(PalEvent* event)
{
    switch (event->eType) {
    case frmOpenEvent:
        OnOpen();
        for (u32 i = 0; i < m_gadgets.Count(); ++i)
            m_gadgets[i]->Open();
        // Sent after the gadgets are open, since it updates and draws them.
        DispatchUpdate(frmRelayoutUpdateCode);
        return true;
    case frmUpdateEvent:
        switch (event->data.frmUpdate.updateCode) {
        case frmRedrawUpdateCode:
            DispatchUpdate(frmDrawUpdateCode);
            return true;
        case frmDrawUpdateCode:
            DrawAll();
            return true;
        case frmRelayoutUpdateCode:
            // Layout comes before drawing, so that gadgets draw with the data and places just set.
            UpdateAll();
            DispatchUpdate(frmDrawUpdateCode);
            return true;
        default:
            return false;
        }
    case frmCloseEvent:
        // Runs backwards and checks the index again, since a gadget may remove itself or others
        // while it closes.
        for (u32 i = m_gadgets.Count(); i-- > 0;)
            if (i < m_gadgets.Count())
                m_gadgets[i]->Close();
        OnClose();
        // The window goes after OnClose, which can therefore still read its controls.
        Erase();
        // Must stay the last step: no member may be used after it, here or in the callers.
        if (m_autoDelete == 1)
            delete this;
        return true;
    default:
        return false;
    }
}

// The form's own update runs first, so gadgets can build on what it sets.
void CPALForm::UpdateAll()
{
    OnUpdate();
    for (u32 i = 0; i < m_gadgets.Count(); ++i)
        m_gadgets[i]->Update();
}

void CPALForm::DrawAll()
{
    // The erase in Draw updates the form window first, which paints a client window that
    // waits for it: without the mark that paint would draw the whole form once more, only
    // to be erased and drawn again here.
    const u8 outer = m_drawingAll;
    // The earlier value is put back at the end, so a drawing nested in another does not clear the
    // mark of the outer one.
    m_drawingAll = 1;
    Draw();
    // Drawn first to last, the reverse of the event order: what lies on top also gets the pen
    // first.
    for (u32 i = 0; i < m_gadgets.Count(); ++i)
        if (m_gadgets[i]->IsVisible())
            m_gadgets[i]->Draw();
    m_drawingAll = outer;
}

void CPALForm::Draw() { FrmEraseForm(m_hWnd); }

// Takes the form off the screen and hands activity to the form below. It sends no close event and
// does not delete the object.
void CPALForm::Erase()
{
    // Released while the window still exists, before it is destroyed below.
    WinReleaseDrawDC();
    HWND window = m_hWnd;
    // By window, not by form id: two open forms may share an id.
    TheDrawState().Forms().RemoveWindow(window);
    // A form that was never created has no window to destroy.
    if (window)
        DestroyWindow();
    // Read after the removal, so it is the form that is now on top. With no form left, the active
    // form becomes null.
    const FormStackEntry* top = TheDrawState().Forms().Top();
    WinSetActiveForm(top ? top->window : HWND());
}

void CPALForm::AddGadget(CFormGadget* gadget) { m_gadgets.Append(gadget); }

// A gadget that is no longer listed is ignored, so its destructor may call this after a removal by
// id.
void CPALForm::RemoveGadget(CFormGadget* gadget)
{
    for (u32 i = 0; i < m_gadgets.Count(); ++i) {
        if (m_gadgets[i] == gadget) {
            m_gadgets.Remove(i);
            return;
        }
    }
}

void CPALForm::RemoveGadget(u16 id)
{
    for (u32 i = 0; i < m_gadgets.Count(); ++i) {
        if (m_gadgets[i]->ID() == id) {
            m_gadgets.Remove(i);
            return;
        }
    }
}

CFormGadget* CPALForm::FindGadget(u16 id) const
{
    for (CFormGadget* gadget : m_gadgets)
        if (gadget->ID() == id)
            return gadget;
    return nullptr;
}

// Puts the gadget at the start of the list, where it is drawn first, beneath the others, and
// offered events last.
void CPALForm::MoveGadgetToFront(u16 id)
{
    CFormGadget* gadget = FindGadget(id);
    if (!gadget)
        return;
    RemoveGadget(gadget);
    m_gadgets.Insert(0, gadget);
}

// The end of the list is the top on screen: drawn last, offered events first.
void CPALForm::MoveGadgetToEnd(u16 id)
{
    CFormGadget* gadget = FindGadget(id);
    if (!gadget)
        return;
    RemoveGadget(gadget);
    m_gadgets.Append(gadget);
}

void CPALForm::FitClientWindow()
{
    // Size and paint messages can arrive before OnInitDialog has made the client window.
    if (!m_clientWindow.m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height. FALSE asks
    // for no repaint.
    m_clientWindow.MoveWindow(0, 0, client.right, client.bottom, FALSE);
}

// Called during data exchange to tie dialog controls to the window objects of their gadgets. For
// each id the first gadget with that control and no window yet is bound; gadgets on a free
// rectangle, or with no adaptor, fail the cast and are skipped.
void CPALForm::BindGadgetControls(CDataExchange* dx, const u16* ids, u32 count)
{
    for (u32 k = 0; k < count; ++k) {
        for (CFormGadget* gadget : m_gadgets) {
            auto* control = dynamic_cast<CControlAdaptor*>(gadget->Adaptor());
            // The window test keeps a repeated data exchange from binding the same object twice.
            if (control && control->ControlID() == ids[k] && !control->GetSafeHwnd()) {
                DDX_Control(dx, ids[k], *control);
                break;
            }
        }
    }
}

// Sets the form full screen, then adds the client window that covers it and the tab control. The
// client rectangle is read after SHInitDialog because that call changes the size.
BOOL CPALForm::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    SetForegroundWindow(m_hWnd);
    SHINITDLGINFO shell;
    shell.dwMask = SHIDIM_FLAGS;
    shell.hDlg = m_hWnd;
    shell.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN;
    SHInitDialog(&shell);
    RECT client;
    GetClientRect(&client);
    m_clientWindow.CreateEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, client, this, kFormClientWindowID);
    for (CFormGadget* gadget : m_gadgets) {
        CGadgetAdaptor* adaptor = gadget->Adaptor();
        if (!adaptor || !adaptor->ControlID())
            continue;
        // Moves the control to the bottom of the stacking order without changing its place or
        // size. As each one goes below those before it, the gadgets' controls end in list order
        // from upper to lower.
        if (HWND control = ::GetDlgItem(m_hWnd, adaptor->ControlID()))
            SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // Created without the visible style, so it does not show by itself.
    m_tabControl = CreateWindowExW(0, u"SysTabControl32", u"", WS_CHILD, client.right - 10, client.bottom - 10, 1, 1,
                                    m_hWnd, HMENU(), HINSTANCE(), nullptr);
    SetWindowPos(m_tabControl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

namespace {

// Finds the first button, in stacking order, that is shown, enabled and accepted by the test. It
// reads the button's own style bit, so the answer does not depend on whether the form itself is on
// screen.
HWND ShownButton(HWND form, bool (*fits)(HWND button))
{
    for (HWND child = ::GetWindow(form, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (IsClass(child, u"button") && (static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)) & WS_VISIBLE) &&
            ::IsWindowEnabled(child) && fits(child))
            return child;
    return HWND();
}

template <std::size_t N>
bool IsCaptioned(HWND button, const char16_t (&caption)[N])
{
    // Holds 15 characters and the end mark. A longer caption is cut to 15, which still differs
    // from the short words compared here, and letter case counts.
    char16_t text[16] = {};
    GetWindowTextW(button, text, 16);
    return std::u16string_view(text) == caption;
}

// Posted, not sent, so the click is handled after the current message has finished. It looks like
// a real tap to OnCommand, which reads the button's id and window from it.
void Tap(HWND form, HWND button)
{
    ::PostMessageW(form, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(button)), BN_CLICKED),
                   static_cast<LPARAM>(button.id()));
}

}  // namespace

void CPALForm::OnOK()
{
    if (!IsRunningModal())
        return;
    // A form with no Cancel has nothing for the band's ok to drop: there it is the form's own
    // Done or OK, so that what was typed or chosen is kept.
    const HWND cancel = ShownButton(m_hWnd, [](HWND b) { return IsCaptioned(b, u"Cancel") || IsCaptioned(b, u"Close"); });
    // A button with the id IDOK is passed over, as its click carries the same command that led
    // here.
    HWND confirm = cancel ? HWND() : ShownButton(m_hWnd, [](HWND b) {
        return GetDlgCtrlID(b) != IDOK && (IsCaptioned(b, u"Done") || IsCaptioned(b, u"OK"));
    });
    if (confirm)
        Tap(m_hWnd, confirm);
    else
        EndModalLoop(0);
}

void CPALForm::OnCancel()
{
    // Cancel is preferred to Close when a form shows both. With neither, nothing happens and the
    // form stays open.
    HWND button = ShownButton(m_hWnd, [](HWND b) { return IsCaptioned(b, u"Cancel"); });
    if (!button)
        button = ShownButton(m_hWnd, [](HWND b) { return IsCaptioned(b, u"Close"); });
    if (button)
        Tap(m_hWnd, button);
}

BOOL CPALForm::PreTranslateMessage(MSG* msg)
{
    // Keys sent to the form itself skip the dialog manager here, so that OnWndMsg can offer them
    // as events first. A form that is not modal gets no dialog key handling at this point.
    if (!IsRunningModal() || !msg || msg->hwnd == m_hWnd)
        return FALSE;
    return CDialog::PreTranslateMessage(msg);
}

// Gives an unhandled Return or Escape to the dialog manager, which turns it into the ok or cancel
// command and so into OnOK or OnCancel.
void CPALForm::OfferDialogKey(WPARAM key, LPARAM lParam)
{
    if (!IsRunningModal() || (key != VK_RETURN && key != VK_ESCAPE))
        return;
    MSG msg;
    // Addressed to the form, not to the control with the focus: a gadget's control asks for all
    // keys, which would keep the dialog manager from acting.
    msg.hwnd = m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    msg.lParam = lParam;
    ::IsDialogMessageW(m_hWnd, &msg);
}

LRESULT CPALForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kMenuHandleMessage)
        return static_cast<LRESULT>(m_hMenu.id());
    // The tag must match as well before lParam is taken for an event pointer. A queued event
    // belongs to its receiver, so it is freed here after the dispatch.
    if (message == kPalEventMessage && wParam == kPalEventTag) {
        if (auto* event = reinterpret_cast<PalEvent*>(lParam)) {
            DispatchEvent(event);  // may delete the form: nothing of it is touched after
            FreeQueuedEvent(event);
        }
        return 0;
    }
    // A true answer can mean that the form was deleted, so the return uses none of its members.
    if (message == WM_COMMAND && OnCommand(wParam, lParam))
        return 0;
    return CDialog::WindowProc(message, wParam, lParam);
}

// Turns a control's notification into a PAL event. True means it was taken; false lets the dialog
// class handle the command.
bool CPALForm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    WORD id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    HWND control(static_cast<std::uint32_t>(lParam));
    PalEvent event;
    // Code 0 with a window is a button tap or a command from the menu bar.
    if (code == 0 && control) {
        if (IsClass(control, u"button")) {
            event.eType = ctlSelectEvent;
            event.data.ctlSelect.controlID = id;
            event.data.ctlSelect.controlWindow = control;
            if (DispatchEvent(&event))
                return true;
            DWORD kind = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK;
            // An unhandled push button ends a modal form, and its id becomes the result of
            // RunModal. Check boxes and radio buttons fail the style test and leave the form open.
            if (IsRunningModal() && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON))
                EndModalLoop(id);
        } else if (IsClass(control, u"menu_worker") || IsClass(control, u"MS_SOFTKEY_CE_1.0")) {
            event.eType = menuEvent;
            event.data.menu.itemID = id;
            if (DispatchEvent(&event))
                return true;
        }
    }
    // Starts from an empty event, so that fields of a select or menu event tried above do not
    // carry over.
    event = PalEvent();
    switch (code) {
    case 5:  // the edit part of a combo box changed
        event.eType = fldChangedEvent;
        event.data.fldChanged.fieldID = id;
        event.data.fldChanged.fieldWindow = control;
        return DispatchEvent(&event);
    case 7:
    case 8:
    case 9:
        event.eType = gadgetNotifyEvent;
        event.data.gadgetNotify.sourceID = id;
        // Code 7 reports comboDroppedDown, 8 comboClosedUp and 9 comboSelectionMade.
        event.data.gadgetNotify.subCode = code == 7 ? comboDroppedDown : code == 8 ? comboClosedUp : comboSelectionMade;
        // Only a made selection carries an index; it is -1 when the list has no current item.
        if (code == 9)
            event.data.gadgetNotify.selection = static_cast<i16>(SendMessageW(control, CB_GETCURSEL, 0, 0));
        return DispatchEvent(&event);
    default:
        return false;
    }
}

// Reports the old position and the one asked for. The bar is not moved here.
void CPALForm::OnScroll(HWND bar, WORD code)
{
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(bar, SB_CTL, &si);
    PalEvent event;
    event.eType = sclRepeatEvent;
    event.data.sclRepeat.scrollBarID = static_cast<u16>(GetDlgCtrlID(bar));
    event.data.sclRepeat.scrollBarWindow = bar;
    event.data.sclRepeat.value = static_cast<i16>(si.nPos);
    event.data.sclRepeat.newValue = RequestedPosition(si, code);
    event.data.sclRepeat.time = GetTickCount();
    DispatchEvent(&event);
}

BOOL CPALForm::OnCopyData(HWND, const COPYDATASTRUCT* data) { return PostRelaunchEvent(data); }

// Turns raw window messages into events. TRUE means *result is the answer; what breaks out of the
// switch goes on to the dialog class, even when an event was sent for it.
BOOL CPALForm::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    PalEvent event;
    switch (message) {
    case WM_SIZE:
    case WM_PAINT:
        // The client window is fitted before the default handling, so that it covers the form at
        // its present size.
        FitClientWindow();
        *result = Default();
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        event.eType = message == WM_LBUTTONDOWN ? penDownEvent : penUpEvent;
        event.penDown = 1;
        event.screenX = static_cast<i16>(GET_X_LPARAM(lParam));
        event.screenY = static_cast<i16>(GET_Y_LPARAM(lParam));
        DispatchEvent(&event);
        *result = 0;
        return TRUE;
    case WM_KEYDOWN:
        event.eType = keyDownEvent;
        event.data.keyDown.chr = LOWORD(wParam);
        event.data.keyDown.keyFlags = HIWORD(static_cast<std::uintptr_t>(lParam));
        event.data.keyDown.repeatCount = LOWORD(static_cast<std::uintptr_t>(lParam));
        if (!DispatchEvent(&event))
            OfferDialogKey(wParam, lParam);  // the form may be gone only when it took the key
        *result = 0;
        return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // Only a scroll-bar control's messages are scroll events; a trackbar's are its own.
        if (lParam && LOWORD(wParam) != SB_ENDSCROLL && IsClass(HWND(static_cast<std::uint32_t>(lParam)), u"SCROLLBAR")) {
            OnScroll(HWND(static_cast<std::uint32_t>(lParam)), LOWORD(wParam));
            *result = 0;
            return TRUE;
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR: {
        HWND control(static_cast<std::uint32_t>(lParam));
        // Tested before the class, since the client window is a STATIC control as well but needs
        // no text mode.
        if (GetDlgCtrlID(control) == static_cast<int>(kFormClientWindowID)) {
            *result = static_cast<LRESULT>(GetStockObject(WHITE_BRUSH).id());
            return TRUE;
        }
        if (IsClass(control, u"STATIC")) {
            // The label's text is drawn without a ground of its own, so the white brush shows
            // behind it.
            SetBkMode(HDC(static_cast<std::uint32_t>(wParam)), TRANSPARENT);
            *result = static_cast<LRESULT>(GetStockObject(WHITE_BRUSH).id());
            return TRUE;
        }
        break;
    }
    case WM_ACTIVATE:
        // The low word must be WA_ACTIVE itself, so activation by a tap sends no event; a nonzero
        // high word means the window is minimized.
        if (LOWORD(wParam) == WA_ACTIVE && HIWORD(wParam) == 0) {
            event.eType = frmActivatedEvent;
            DispatchEvent(&event);
        }
        break;
    case WM_SETTINGCHANGE:
        event.eType = settingsChangedEvent;
        // The event carries this same number whichever setting changed.
        event.data.settingsChanged.setting = 1044;
        DispatchEvent(&event);
        *result = 0;
        return TRUE;
    case WM_COPYDATA:
        *result = OnCopyData(HWND(static_cast<std::uint32_t>(wParam)), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return TRUE;
    default:
        break;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

// Removes a form without a close event: neither OnClose nor the gadgets' Close runs. A window that
// is not on the form stack is left alone.
void EraseFormByForce(HWND formWindow)
{
    if (!TheDrawState().Forms().FindWindow(formWindow))
        return;
    CPALForm* form = g_pApplication ? g_pApplication->FindFormByWindow(formWindow) : nullptr;
    if (form) {
        form->Erase();
        // Follows the same ownership mark as a normal close; a form without it stays with its
        // owner.
        if (form->AutoDelete())
            delete form;
        return;
    }
    // A form window with no form object gets the steps of Erase by hand: off the stack, destroyed,
    // and the next form made active.
    TheDrawState().Forms().RemoveWindow(formWindow);
    DestroyWindow(formWindow);
    const FormStackEntry* top = TheDrawState().Forms().Top();
    WinSetActiveForm(top ? top->window : HWND());
}
