// The base of every form: a Palm-style form laid out by the dialog resource of its id,
// run over the class library's dialog. It turns its dialog's window messages into PAL
// events and hands every event through a fixed chain of hooks, gadgets and handlers
// before the defaults of the form life cycle (open, update, draw, close).
#pragma once

#include "PAL/ApplicationLib/FormClientWindow.h"
#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/system/GrowArray.h"
#include "host/classlib/CDialog.h"

class CFormGadget;
class CPALApplication;
class CUiServices;

constexpr UINT kFormClientWindowID = 10000;
constexpr UINT kFormTitleControlID = 9040;

class CPALForm : public CDialog {
public:
    explicit CPALForm(u16 formID);
    ~CPALForm() override;

    u16 FormID() const { return m_nFormID; }
    void SetAutoDelete(u8 autoDelete) { m_autoDelete = autoDelete; }
    bool AutoDelete() const { return m_autoDelete == 1; }
    HMENU MenuHandle() const { return m_hMenu; }
    void SetMenuHandle(HMENU menu) { m_hMenu = menu; }

    using CDialog::Create;
    // Creates the form window modelessly from its dialog resource and makes it the
    // active form. A form whose resource can't be made ends the program.
    int Create();
    // Create, open, run the modal loop until the form ends it, close; the low 16 bits of
    // the modal result.
    u16 RunModal();
    void Close();
    bool IsRunningModal() const { return (m_nFlags & WF_MODALLOOP) != 0; }

    bool DispatchEvent(PalEvent* event);
    void DispatchOpen();
    void DispatchClose();
    void DispatchUpdate(u16 code);
    void UpdateAll();
    void DrawAll();
    // True while DrawAll runs: a paint of the client window asked for meanwhile is covered.
    bool IsDrawingAll() const { return m_drawingAll != 0; }
    void Erase();

    void AddGadget(CFormGadget* gadget);
    // Removes this gadget (by identity: gadgets may share an id).
    void RemoveGadget(CFormGadget* gadget);
    // Removes the first gadget with this id.
    void RemoveGadget(u16 id);
    CFormGadget* FindGadget(u16 id) const;
    void MoveGadgetToFront(u16 id);
    void MoveGadgetToEnd(u16 id);
    u32 GadgetCount() const { return m_gadgets.Count(); }
    CFormGadget* GadgetAt(u32 index) const { return m_gadgets[index]; }
    // Binds the dialog controls that gadgets sit on to their gadgets' windows, so that their
    // input comes to the form; for the Pocket PC forms' data exchange.
    void BindGadgetControls(CDataExchange* dx, const u16* ids, u32 count);

    void SetLayoutPending(u8 pending) { m_clientWindow.m_layoutPending = pending; }
    u8 IsLayoutPending() const { return m_clientWindow.m_layoutPending; }
    CFormClientWindow& ClientWindow() { return m_clientWindow; }
    CUiServices* UiServices() const { return m_ppUiServices ? *m_ppUiServices : nullptr; }

    BOOL OnCopyData(HWND from, const COPYDATASTRUCT* data);

    // The form's own slots.
    virtual void OnOpen() {}
    virtual void OnUpdate() {}
    virtual void Draw();
    virtual void OnClose() {}
    virtual bool PreHandleEvent(PalEvent*) { return false; }
    virtual bool HandleEvent(PalEvent*) { return false; }

    // The class library's slots.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnInitDialog() override;
    // The shell's ok of a modal form: a tap on its Done or OK button where it has no Cancel or
    // Close, else the end of the run with 0.
    void OnOK() override;
    // Cancel without a button of its own (Escape, the shell's close): a tap on the form's
    // Cancel button, else on its Close button.
    void OnCancel() override;
    // The mode forms take every key; a form shown as a dialog leaves Enter and Escape that
    // its own handlers did not take to the dialog manager.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OfferDialogKey(WPARAM key, LPARAM lParam);

protected:
    u16 m_nFormID;
    CPALApplication* m_app;

private:
    bool RunDefaults(PalEvent* event);
    bool DispatchDirect(PalEvent event) { return DispatchEvent(&event); }
    bool OnCommand(WPARAM wParam, LPARAM lParam);
    void OnScroll(HWND bar, WORD code);
    void FitClientWindow();

    HMENU m_hMenu;
    CFormClientWindow m_clientWindow;
    HWND m_tabControl;
    u8 m_autoDelete = 0;
    u8 m_drawingAll = 0;
    CUiServices** m_ppUiServices = nullptr;
    GrowArray<CFormGadget*> m_gadgets{10};
};

// Takes a form window off the form stack and destroys it even when its form did not
// leave on close, so that a stop or a close of all forms always ends.
void EraseFormByForce(HWND formWindow);
