// The text selection of the main pane: a stretch of display offsets in one text view, kept as
// a word decorator of that view. Tracking the pen and drawing the stretch come with the
// selection tracker; here the stretch is set, read and reset.
#pragma once

#include "PAL/textview/TextDecorator.h"

class CTextView;

class CTextSelection : public CTextDecorator {
public:
    explicit CTextSelection(u16 priority) : m_priority(priority) {}

    void SetPriority(u16 priority) override { m_priority = priority; }
    u16 GetPriority() override { return m_priority; }
    void DecorateWord(const u8*, u16, u16, u16, TextAttributes*) override {}

    void SetView(CTextView* view) { m_pView = view; }
    CTextView* View() const { return m_pView; }
    // From start up to, not including, end.
    void Select(u16 start, u16 end)
    {
        m_start = start;
        m_end = end;
    }
    void Reset() { m_start = m_end = 0; }
    bool IsEmpty() const { return m_start == m_end; }
    u16 Start() const { return m_start; }
    u16 End() const { return m_end; }

private:
    u16 m_priority;
    CTextView* m_pView = nullptr;
    u16 m_start = 0;
    u16 m_end = 0;
};
