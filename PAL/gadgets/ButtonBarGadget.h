// A form gadget that draws rows of small buttons inside a dialog control's rectangle and
// posts buttonBarSelectEvent for a tap on an enabled button.
#pragma once

#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/drawing/FontRequest.h"
#include "PAL/gadgets/ButtonRecord.h"
#include "PAL/system/GrowArray.h"

constexpr u32 buttonBarSelectEvent = 25176;
constexpr u16 kNoButton = 65535;

// What a buttonBarSelectEvent carries. The event names the button by its command only:
// the bar's records may be rebuilt before the event is handled, so a handler that wants
// the record asks the bar for it (FindButton).
struct ButtonBarSelection {
    u16 gadgetID;
    u16 commandID;
};
ButtonBarSelection ReadButtonBarSelection(const PalEvent& event);
bool PostButtonBarSelection(const ButtonBarSelection& selection);

struct ButtonRow {
    u16 height;
    GrowArray<ButtonRecord>* buttons;  // owned by the bar
};

class CButtonBarGadget : public CFormGadget {
public:
    CButtonBarGadget(CPALForm* form, u16 gadgetID);
    ~CButtonBarGadget() override;

    void Draw() override;
    void Close() override { RemoveAllButtons(); }
    bool HandleEvent(PalEvent* event) override;

    // Copies the records to the end of the row. A row equal to the row count is made
    // first, as high as a line of the bar's font; a row beyond that is refused (false),
    // so rows are added only in order.
    bool AddButtons(u16 count, const ButtonRecord* records, u16 row);
    // Empties every row; the rows and their heights stay.
    void RemoveAllButtons();
    void RemoveButton(u16 commandID);
    // The bar's own record (rows in order), valid until buttons are added or removed.
    ButtonRecord* FindButton(u16 commandID);
    ButtonRecord* GetButton(u16 index, u16 row);
    void HideAllButtons();
    void SetBackgroundColor(u32 rgb) { m_backgroundColor = rgb; }
    u32 BackgroundColor() const { return m_backgroundColor; }
    // 1 frames the pressed button, 2 inverts it, anything else shows nothing.
    void SetPressStyle(u32 style) { m_pressStyle = style; }
    void SetFont(const FontSpec& font) { m_font = font; }
    u16 RowCount() const { return static_cast<u16>(m_rows.Count()); }
    u16 RowHeight(u16 row) const { return row < m_rows.Count() ? m_rows[row].height : 0; }
    // False when the row does not exist.
    bool SetRowHeight(u16 row, u16 height);
    // Empties every row, then fills the rows from TLBR resource `id`. False when the
    // resource is missing or malformed; the rows stay emptied then.
    bool LoadFromResource(u16 id);
    // The command of the button under the point in form coordinates, spacers and disabled
    // buttons included; kNoButton when none.
    u16 HitTest(u16 unused, i16 x, i16 y);
    // The first visible button of that command in a row that starts inside the bar; a
    // zero rectangle when none.
    void GetButtonBounds(PalRect* out, u16 commandID);

    // Draws a button's bitmap; the reader's main bar draws some pictures its own way.
    virtual void DrawButtonBitmap(CUiServices* ui, u16 bitmapID, i16 x, i16 y, u32 transparentColor, i16 width,
                                  i16 height);

private:
    struct ButtonHit {
        u16 row;
        u16 index;
        PalRect rect;
    };
    struct ContentSize {
        i16 pictureWidth, pictureHeight, textWidth, textHeight, space;
    };

    PalRect AdjustedBounds();
    // Selects the bar's font, bold for a bold button; true when the font had to change.
    bool SelectButtonFont(CUiServices* ui, const ButtonRecord& button);
    ContentSize MeasureContent(CUiServices* ui, const ButtonRecord& button);
    i16 ButtonWidth(CUiServices* ui, const ButtonRecord& button);
    // The button under the point (form coordinates): only the row the point falls in is
    // searched, so a point right of a row's last button hits nothing.
    bool FindHit(CUiServices* ui, i16 x, i16 y, ButtonHit* out);
    void DrawButton(CUiServices* ui, const ButtonRecord& button, const PalRect& rect, bool pressed);
    void ShowPress(CUiServices* ui, const ButtonRecord& button, const PalRect& rect);

    CControlAdaptor m_controlAdaptor;
    u32 m_pressStyle = 1;
    FontSpec m_font{0, 0, 2, 0};
    u32 m_lastTextColor = 0;
    u32 m_currentBackColor = 0;
    GrowArray<ButtonRow> m_rows{10};
    u32 m_backgroundColor = 0xFFFFFF;
};
