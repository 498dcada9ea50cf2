// The text selection of the main pane: a stretch of display offsets in one text view that the
// pen drags out by characters or by whole words, scrolled on while the pen rests beyond the
// view's upper or lower edge, and drawn in inverted colours as a word decorator of the view.
#pragma once

#include "PAL/textview/TextDecorator.h"
#include "host/win/WinTypes.h"

class CTextView;

class CTextSelection : public CTextDecorator {
public:
    explicit CTextSelection(u16 priority = 5) : m_priority(priority) {}
    ~CTextSelection();
    CTextSelection(const CTextSelection&) = delete;
    CTextSelection& operator=(const CTextSelection&) = delete;

    void SetPriority(u16 priority) override { m_priority = priority; }
    u16 GetPriority() override { return m_priority; }
    // Inverts the colours of the selected part of a piece and cuts the piece where the
    // selection begins or ends, so that each part is drawn in its own colours.
    void DecorateWord(const u8* word, u16 offset, u16 length, u16 textPos, TextAttributes* attributes) override;

    void SetView(CTextView* view) { m_view = view; }
    CTextView* View() const { return m_view; }
    // From start up to, not including, end (a bookmark's pre-selection).
    void Select(u16 start, u16 end)
    {
        m_start = start;
        m_end = end;
    }
    void Reset();
    // Pen down (or a tap of the view), move and up at a point in form coordinates; true when
    // the event is the selection's. A move beyond an edge scrolls one line at most every
    // third of a second and is not taken.
    bool Track(i16 x, i16 y, u16 eventType);

    bool IsEmpty() const { return m_start == m_end; }
    u16 Start() const { return m_start; }
    u16 End() const { return m_end; }
    // Between the pen-down that starts a selection and its pen-up.
    bool InProgress() const { return m_penHeld != 0; }
    // While the pen rests beyond an edge: the step timer waiting.
    bool IsWaitingToScroll() const { return m_edgeTimer != 0; }

private:
    enum class Edge { None, Above, Below };

    // Sets the stretch and asks the view for one redraw when it changed.
    void SelectRange(u16 start, u16 end);
    // The stretch from the anchor to the character or word under the point.
    void Extend(u16 wordOffset, u16 wordLength, u16 charNumber);
    // The next edge step waits on a timer, which posts the pen's move again.
    void ArmEdgeStep(i16 x, i16 y, u32 delay);
    void CancelEdgeStep();
    static void OnEdgeStepTimer(HWND, UINT, UINT_PTR timer, DWORD);

    u8 m_tracking = 0;
    u16 m_anchor = 0;
    u16 m_anchorLength = 0;
    u32 m_lastScroll = 0;
    u16 m_priority;
    u16 m_start = 0;
    u16 m_end = 0;
    CTextView* m_view = nullptr;
    // A mouse moved without its button (the window back end) is no drag.
    u8 m_penHeld = 0;
    UINT_PTR m_edgeTimer = 0;
    i16 m_edgeX = 0;
    i16 m_edgeY = 0;
};
