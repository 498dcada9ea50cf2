// The base of the objects a form owns and dispatches events to, and the two placements
// a gadget can have: on a control of the dialog resource, or on a free rectangle.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/system/PalRect.h"
#include "host/classlib/CWnd.h"

class CPALForm;
class CUiServices;

class CGadgetAdaptor {
public:
    virtual bool IsVisible() = 0;
    virtual void Show(HWND formWindow) = 0;
    virtual void Hide(HWND formWindow) = 0;
    virtual void SetBounds(HWND formWindow, const PalRect* rect) = 0;
    virtual void GetBounds(HWND formWindow, PalRect* out) = 0;
    // The dialog control the gadget is placed on; 0 for a free rectangle.
    virtual u16 ControlID() const { return 0; }

protected:
    ~CGadgetAdaptor() = default;
};

class CFormGadget {
public:
    CFormGadget(CPALForm* form, u16 id);
    CFormGadget(const CFormGadget&) = delete;
    CFormGadget& operator=(const CFormGadget&) = delete;
    virtual ~CFormGadget();

    virtual void Open() {}
    virtual void Update() {}
    virtual void Draw() {}
    virtual void Close() {}
    virtual bool PreviewEvent(PalEvent*) { return false; }
    virtual bool HandleEvent(PalEvent*) { return false; }
    virtual bool IsVisible();
    // Whether the form shows the gadget: its control's own flag, whatever the form's window
    // (a form lays itself out before it is shown).
    bool IsShownOnForm() const;
    virtual void Show(HWND formWindow);
    virtual void Hide(HWND formWindow);
    virtual void SetBounds(HWND formWindow, const PalRect* rect);
    virtual void GetBounds(HWND formWindow, PalRect* out);

    u16 ID() const { return m_id; }
    CPALForm* Form() const { return m_form; }
    CGadgetAdaptor* Adaptor() const { return m_adaptor; }
    CUiServices* UiServices() const { return m_ppUiServices ? *m_ppUiServices : nullptr; }

protected:
    void SetAdaptor(CGadgetAdaptor* adaptor) { m_adaptor = adaptor; }

    u16 m_id;
    CPALForm* m_form;
    CUiServices** m_ppUiServices;
    CGadgetAdaptor* m_adaptor = nullptr;
};

// The window object of a control-backed gadget, bound to its dialog control by the
// form's data exchange: the control's pen and key input comes to the form as PAL events
// and never reaches the control itself.
class CControlWnd : public CWnd {
public:
    explicit CControlWnd(CPALForm* form) : m_controlForm(form) {}
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CPALForm* m_controlForm;
};

class CControlAdaptor : public CGadgetAdaptor, public CControlWnd {
public:
    CControlAdaptor(CPALForm* form, u16 controlID);

    bool IsVisible() override;
    void Show(HWND formWindow) override;
    void Hide(HWND formWindow) override;
    void SetBounds(HWND formWindow, const PalRect* rect) override;
    void GetBounds(HWND formWindow, PalRect* out) override;
    u16 ControlID() const override { return m_controlID; }

private:
    CPALForm* m_form;
    u16 m_controlID;
};

class CRegionAdaptor : public CGadgetAdaptor {
public:
    CRegionAdaptor(CPALForm* owner, i16 x, i16 y, i16 width, i16 height);

    bool IsVisible() override { return m_visible != 0; }
    void Show(HWND) override { m_visible = 1; }
    void Hide(HWND) override { m_visible = 0; }
    void SetBounds(HWND, const PalRect* rect) override { m_bounds = *rect; }
    void GetBounds(HWND, PalRect* out) override { *out = m_bounds; }

private:
    u8 m_visible = 1;
    PalRect m_bounds;
};
