// A form that picks from a list of entries with a row of four buttons under it: the rows built
// again from the form's data after each change, the selection kept within them, the list laid
// out with its buttons, and the list's selection handed to the form.
#pragma once

#include <utility>

#include "reader/annotations/AnnotationForm.h"

struct ListPickerLayout {
    u16 listID;
    i16 top;  // the list's top edge
    u16 buttons[4];
};

template <class Base>
class CListPickerForm : public Base {
public:
    template <typename... BaseArgs>
    explicit CListPickerForm(const ListPickerLayout& layout, BaseArgs&&... args)
        : Base(std::forward<BaseArgs>(args)...), m_layout(layout)
    {
    }

    void OnUpdate() override
    {
        const u16* b = m_layout.buttons;
        this->LayoutListAndButtons(m_layout.listID, m_layout.top, {b[0], b[1], b[2], b[3]});
    }
    void OnClose() override { m_rows.Clear(); }

    i16 SelectedRow() const { return m_selectedRow; }

protected:
    // The rows of the form's data, appended in list order.
    virtual void AppendRows(EntryList* rows) = 0;
    // The selection kept after the rows changed; by default within the rows, none becoming the first.
    virtual i16 KeptRow(i16 row, u16 count) { return ClampedRow(row, count); }
    virtual void OnRowSelected(i16) {}

    void Refresh()
    {
        m_rows.Clear();
        AppendRows(&m_rows);
        m_selectedRow = KeptRow(m_selectedRow, m_rows.Count());
        FillListBox(this->Control(m_layout.listID), m_rows, m_selectedRow);
        this->PostDrawUpdate();
    }
    // True when the event was a selection in the form's list, handed to OnRowSelected.
    bool TakeListSelection(PalEvent* event)
    {
        if (event->eType != lstSelectEvent)
            return false;
        const ListSelectData list = ListSelectOf(event);
        if (list.listID != m_layout.listID)
            return false;
        OnRowSelected(list.selection);
        return true;
    }

    EntryList m_rows;
    i16 m_selectedRow = -1;

private:
    ListPickerLayout m_layout;
};
