// A short markup text (a footnote, a reference, a tip) in a yellow framed box placed beside
// the thing tapped, over the form: the screen under it is saved and put back when it goes.
// A tap outside it or a key dismisses it; taps on its text reach its text view.
#pragma once

#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/system/GrowArray.h"
#include "PAL/textview/RegionTextView.h"

class CPopupTextWindow;

// The popup's owner hears of it showing and hiding.
class CPopupListener {
public:
    virtual void OnPopupShown(CPopupTextWindow* popup) = 0;
    virtual void OnPopupHidden(CPopupTextWindow* popup) = 0;

protected:
    ~CPopupListener() = default;
};

constexpr u32 kPopupBackground = 0xFFFF00;
constexpr u16 kPopupFrameKind = 1025;
constexpr i16 kPopupMargin = 4;
constexpr u16 kPopupNoAnchor = 0xFFFF;
constexpr u32 kPopupCandidateCount = 7;

class CPopupTextWindow : public CFormGadget {
public:
    CPopupTextWindow(CPALForm* form, u16 gadgetID);
    ~CPopupTextWindow() override;

    void Draw() override;
    void Close() override { Hide(); }
    // Offered only while shown: the form skips gadgets that are not visible.
    bool PreviewEvent(PalEvent* event) override;
    bool IsVisible() override { return m_shown != 0; }
    using CFormGadget::Hide;
    using CFormGadget::Show;

    virtual CTextView* GetTextView() = 0;
    virtual void SetPlacementBounds(const PalRect* rect) { m_area = *rect; }
    virtual bool IsDismissEvent(const PalEvent* event);

    // Shows the text beside the anchor (form coordinates) in the first place around it
    // where it fits whole, else over the whole area scrolling. The view takes the text;
    // false (the caller keeps the text) when the anchor lies outside the area or the view
    // refuses the text. anchorID: a position mark to scroll to, or kPopupNoAnchor. A shown
    // popup is hidden first.
    bool ShowAt(PalRect anchor, void* text, u16 anchorID);
    void Show();
    void Hide();

    // Place i around the anchor a within the area, less the margin m on the left, top and
    // bottom that the box's frame fills.
    static PalRect CandidateBox(u32 i, i16 m, const PalRect& a, const PalRect& area);
    // The view's bounds grown by the margin to the left, above and below.
    PalRect FrameRect();

    bool AddListener(CPopupListener* listener) { return m_listeners.Append(listener); }
    void RemoveListener(CPopupListener* listener);
    const PalRect& PlacementArea() const { return m_area; }
    bool HoldsSavedBits() const { return m_savedBits != HWND(); }

private:
    HWND FormWindow() const;
    // Puts the view at the box and lays its width out again.
    void PlaceView(const PalRect& box);
    void Adjust(u16 kind, u16 count, i16* values);

    GrowArray<CPopupListener*> m_listeners{10};
    u8 m_shown = 0;
    PalRect m_area;
    HWND m_savedBits{};
};

// A popup over a placeholder control of the form's dialog, with a scroll bar control.
class CControlPopup : public CPopupTextWindow {
public:
    CControlPopup(CPALForm* form, u16 gadgetID, u16 scrollBarID);
    CTextView* GetTextView() override { return &m_view; }

private:
    CControlTextView m_view;
};

// A popup over a free rectangle, without a scroll bar.
class CRegionPopup : public CPopupTextWindow {
public:
    CRegionPopup(CPALForm* form, u16 gadgetID);
    CTextView* GetTextView() override { return &m_view; }
    void SetPlacementBounds(const PalRect* rect) override;

private:
    CRegionTextView m_view;
};
